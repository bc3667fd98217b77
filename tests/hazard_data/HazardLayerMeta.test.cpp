#include "hazard_data/HazardLayerMeta.h"

#include <gtest/gtest.h>

#include <optional>

#include "hazard_data/HazardTestDb.h"

using namespace QUVO_Base;
using namespace hazardtest;
using platform::Rect;

namespace {

// The index keeps 32-bit boxes rounded outwards, so a measured extent is near its polygons' box, not equal to it.
void ExpectCoverage(const std::optional<Rect>& coverage, const std::optional<Rect>& expected, int layerId) {
    ASSERT_EQ(coverage.has_value(), expected.has_value()) << "layer " << layerId;
    if (expected) {
        EXPECT_NEAR(coverage->xMin(), expected->xMin(), 1e-4) << "layer " << layerId;
        EXPECT_NEAR(coverage->xMax(), expected->xMax(), 1e-4) << "layer " << layerId;
        EXPECT_NEAR(coverage->yMin(), expected->yMin(), 1e-4) << "layer " << layerId;
        EXPECT_NEAR(coverage->yMax(), expected->yMax(), 1e-4) << "layer " << layerId;
    }
}

// The tool stores the extent of some layers only: a layer without one, or with one that cannot be a box, is measured
// from its polygons; a sub-layer covers what its parent does; an icon layer covers nothing.
TEST(HazardLayerMetaTest, EachLayerWithoutAStoredExtentIsMeasured) {
    TempFolder folder;
    const std::string path = folder.File("layers.db");
    {
        HazardTestDb db(path);
        db.AddBox(1, 0, 139.80, 35.70, 139.81, 35.71);
        db.AddBox(2, 0, 139.90, 35.60, 139.95, 35.62);
        db.AddBox(2, 1, 139.96, 35.63, 139.97, 35.64);
        db.AddBox(4, 0, 140.10, 35.90, 140.20, 36.00);
        db.AddBox(6, 0, 141.00, 36.50, 141.10, 36.60);
        db.SetType(1, 1);
        db.SetType(2, 1);
        db.SetType(3, 0);
        db.SetType(4, 1);
        db.SetType(6, 1);
        db.AddSubLayer(2, 21);
        db.AddSubLayer(4, 41);
        db.AddPoint(3, 0, 139.85, 35.75, "Shelter", "");
        db.Exec(R"sql(
            CREATE TABLE layer_meta (layerId INTEGER NOT NULL, key TEXT NOT NULL, value, PRIMARY KEY (layerId, key));
            INSERT INTO layer_meta VALUES
                (1, 'min_lon', 139.5), (1, 'max_lon', 140.5), (1, 'min_lat', 35.25), (1, 'max_lat', 36.0),
                (2, 'source', 'River office'),
                (21, 'category.0', '{"English": "Cliff"}'),
                (3, 'source', 'Shelters'),
                (4, 'min_lon', 140.0), (4, 'max_lon', 140.25), (4, 'min_lat', 35.5), (4, 'max_lat', 36.25),
                (41, 'category.0', '{"English": "Slope"}'),
                (6, 'min_lon', 142.0), (6, 'max_lon', 141.0), (6, 'min_lat', 36.5), (6, 'max_lat', 36.6);
        )sql");
    }
    const auto table = HazardLayerMeta::Read(HazardDataConnection(path));

    const struct {
        int layerId;
        std::optional<Rect> coverage;
    } cases[] = {
        {1, Rect::MinMaxRect(139.5f, 35.25f, 140.5f, 36.0f)},      // stored, taken as it is
        {2, Rect::MinMaxRect(139.90f, 35.60f, 139.97f, 35.64f)},   // none stored: measured
        {21, Rect::MinMaxRect(139.90f, 35.60f, 139.97f, 35.64f)},  // its parent's measure
        {3, std::nullopt},                                         // icons only
        {41, Rect::MinMaxRect(140.0f, 35.5f, 140.25f, 36.25f)},    // its parent's stored extent
        {6, Rect::MinMaxRect(141.00f, 36.50f, 141.10f, 36.60f)},   // stored one inverted: measured
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.contains(c.layerId)) << c.layerId;
        ExpectCoverage(table.at(c.layerId).coverage, c.coverage, c.layerId);
    }
    EXPECT_EQ(table.at(2).source, "River office");
    EXPECT_EQ(table.at(21).categoryTexts.at(0).at("English"), "Cliff");
}

}  // namespace

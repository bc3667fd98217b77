/*
 * Builds the sample project that ships with the sources and reads the result back through the same
 * connection class the app uses. The fixture makes a new package for each test, which then
 * extracts the database and compares what it refers to with the names in the archive. This ties
 * together three things that could drift apart: database rows, packaged pictures and tiles, and
 * the wording that marks the data as a sample.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "ToolFixture.h"
#include "hazard_data/HazardDataConnection.h"
#include "tools/hazardmap-data/ProjectFile.h"

using QUVO_Base::HazardDataConnection;
using ::testing::HasSubstr;

namespace {

// The words that mark a text as sample data, per language.
const std::map<std::string, std::string> sampleWord = {
    {"English", "ample"}, {"Chinese", "示例"}, {"Korean", "샘플"}, {"Japanese", "サンプル"}};

// Four entries, each with a key found in the table, mean exactly the four languages, because
// object keys are unique. An unknown language makes at() throw, which fails the test.
void ExpectSampleTexts(const std::string& infosJson, const std::string& where) {
    const auto texts = nlohmann::json::parse(infosJson);
    EXPECT_EQ(texts.size(), 4u) << where;
    for (const auto& [language, text] : texts.items()) {
        EXPECT_THAT(text.get<std::string>(), HasSubstr(sampleWord.at(language))) << where << " " << language;
    }
}

class SampleDeploymentTest : public ToolFixture {
  protected:
    // A fatal failure here keeps the test body from running, so no test goes on to open a package
    // that was not built.
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_EQ(Tool({"build", HAZARDMAP_SOURCE_DIR "/assets/sample/project.json", (dir / "db").string()}), 0)
            << err;
        zip = dir / "db" / "main.zip";
    }
    std::filesystem::path zip;
};

}  // namespace

// What the app shows at its default start location: every kind of layer, each text marked as sample data.
TEST_F(SampleDeploymentTest, AroundTheStartLocationEveryKindOfLayerIsShown) {
    HazardDataConnection conn(Extract(zip, "main.db").string());
    const std::vector<std::string> entries = EntryNames(zip);
    // Compares complete entry names, so a path stored in the database must match the archive's
    // spelling, folders included.
    const auto packaged = [&](const std::string& path) {
        return std::find(entries.begin(), entries.end(), path) != entries.end();
    };
    // The area query box of the app at the start location.
    const float lon = 139.84734f, lat = 35.74321f, half = 0.0552777f / 2;

    // Across this test the depth layer reports type 2, the layer with tiles and plain areas type
    // 1, and the icon layer type 0.
    EXPECT_EQ(conn.GetHazardType(1), 2);
    const auto depths = conn.GetFdInfo(1);
    ASSERT_GE(depths.size(), 4u);
    for (const auto& depth : depths) {
        ExpectSampleTexts(depth.infos, "fd_info " + std::to_string(depth.ctgry));
    }
    EXPECT_EQ(conn.GetPolygons(1, 1, lon - half, lon + half, lat - half, lat + half).size(), 6u);
    for (const char* language : QUVO_Base::DataTool::ProjectFile::languageNames) {
        EXPECT_TRUE(packaged("pictures/legend/" + std::string(language) + "/flood.png")) << language;
    }

    // A sub-layer names its main layer, and its polygons are queried with the main layer's number
    // first and its own second. A main layer passes its own number twice.
    EXPECT_EQ(conn.GetLayerSubLayer(11), 1);
    EXPECT_FALSE(conn.GetPolygons(1, 11, lon - half, lon + half, lat - half, lat + half).empty());
    for (const auto& depth : conn.GetFdInfo(11)) {
        ExpectSampleTexts(depth.infos, "sub-layer fd_info");
    }

    EXPECT_EQ(conn.GetHazardType(2), 1);
    const auto tiles = conn.GetTileLayerAttribute(2);
    EXPECT_EQ(tiles.tileUrl, "tiles/landslide/{zoom}/{x}/{y}.png");
    // This is the tile under the warning-zone point used in the next test: longitude 139.82734
    // gives column 58222 at zoom 16, and latitude 35.74721 gives row 25791.
    EXPECT_TRUE(packaged("tiles/landslide/16/58222/25791.png"));
    EXPECT_FALSE(conn.GetPolygons(2, 2, lon - half, lon + half, lat - half, lat + half).empty());

    EXPECT_EQ(conn.GetHazardType(3), 0);
    const auto shelters = conn.GetPoints(3, 3, lon - half, lon + half, lat - half, lat + half);
    EXPECT_GE(shelters.size(), 4u);
    for (const auto& shelter : shelters) {
        EXPECT_THAT(shelter.title, HasSubstr("sample data"));
        ExpectSampleTexts(shelter.infos, shelter.title);
    }
    EXPECT_FALSE(conn.GetPoints(3, 31, lon - half, lon + half, lat - half, lat + half).empty());
    // Both the normal and the selected icon are looked up, since a missing file would otherwise
    // show only once a marker is selected.
    for (const auto& attribute : conn.GetPointLayerAttributes(3)) {
        EXPECT_TRUE(packaged(attribute.icon)) << attribute.icon;
        EXPECT_TRUE(packaged(attribute.sel_icon)) << attribute.sel_icon;
        EXPECT_FALSE(attribute.custom_data.empty());
    }
    for (const int layer : {1, 2, 11}) {
        EXPECT_THAT(conn.GetPolygonLayerAttribute(layer).custom_data, HasSubstr("not real hazard information"));
    }
}

// Up to its overlay zoom the landslide layer is drawn from its tiles alone: every zoom the map can show (from 8) has
// the tile under the zone.
TEST_F(SampleDeploymentTest, LandslideOverlayHasATileUnderTheZoneAtEveryZoomUpToTheOverlayZoom) {
    HazardDataConnection conn(Extract(zip, "main.db").string());
    const std::vector<std::string> entries = EntryNames(zip);
    const auto tiles = conn.GetTileLayerAttribute(2);
    // Fixing the zoom at 16 also ensures that the loop below really runs, over the nine zooms from
    // 8 to 16.
    ASSERT_EQ(tiles.zoom, 16);
    // A point of the sample's warning zone, west of the start location.
    const double lon = 139.82734, lat = 35.74721;
    constexpr int mapZoomMin = 8;
    for (int zoom = mapZoomMin; zoom <= tiles.zoom; ++zoom) {
        const double n = std::exp2(zoom);
        // The standard web map tile formula; the casts round down because both values are
        // positive. At zoom 8 the point falls at 227.4 across and 100.7 down, giving
        // tiles/landslide/8/227/100.png.
        const auto x = static_cast<int>((lon + 180) / 360 * n);
        const auto y = static_cast<int>((1 - std::asinh(std::tan(lat * M_PI / 180)) / M_PI) / 2 * n);
        const auto path = "tiles/landslide/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" +
                          std::to_string(y) + ".png";
        EXPECT_NE(std::find(entries.begin(), entries.end(), path), entries.end()) << path;
    }
}

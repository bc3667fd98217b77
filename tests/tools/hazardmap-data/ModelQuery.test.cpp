/*
 * Runs model queries on a synthetic database and checks the JSON they return, in full and as a
 * summary. The fixture writes the database below a root folder, and Request fills in a query with
 * a fixed area and zoom, so tests vary just the layer, its type and the summary flag. Errors the
 * queries log on purpose are announced to the log capture, as they would otherwise count as
 * unexpected.
 */
#include "tools/hazardmap-data/ModelQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "platform/core/Exceptions.h"
#include "support/LogCapture.h"
#include "tools/hazardmap-data/SyntheticDatabase.h"

using QUVO_Base::HazardLayerType;
using QUVO_Base::DataTool::ModelQuery;
using QUVO_Base::DataTool::SyntheticDatabase;
using ::testing::HasSubstr;

namespace {

class ModelQueryTest : public ToolFixture {
  protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // The query gets the folder db as its root and finds the database one level down, in
        // main/main.db.
        std::filesystem::create_directories(dir / "db" / "main");
        SyntheticDatabase::Write((dir / "db" / "main" / "main.db").string(), {400, 400, 5});
    }

    ModelQuery::Request Request(int layerId, HazardLayerType type, bool summary) const {
        ModelQuery::Request request;
        request.dbRoot = (dir / "db").string();
        request.layerId = layerId;
        request.area = platform::Rect(139.83f, 35.73f, 0.03f, 0.03f);
        request.zoom = 15;
        request.type = type;
        request.summary = summary;
        return request;
    }
};

}  // namespace

TEST_F(ModelQueryTest, PrintsTheModelFieldsAndTheBuildTimings) {
    // The synthetic database ships no pictures, so resolving its legend and icon paths logs their absence.
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");
    // No type is requested here, yet the answer names FloodDepthArea, so the kind is looked up
    // from the layer id.
    const auto flood = ModelQuery::Run(Request(1, HazardLayerType::None, false));
    EXPECT_EQ(flood.at("layerId"), 1);
    EXPECT_EQ(flood.at("layerType"), "FloodDepthArea");
    ASSERT_GT(flood.at("polys").size(), 100u);
    const auto& poly = flood.at("polys").front();
    EXPECT_EQ(poly.at("vertices").front().size(), 3u);
    // Each triangle takes three indices, and there is one triangle fewer than there are vertices:
    // 9 vertices go with 24 indices.
    EXPECT_EQ(poly.at("indeces").size(), 3 * (poly.at("vertices").size() - 1));
    EXPECT_EQ(flood.at("categoryClrs").size(), 16u);
    // JSON object keys are texts, so category 15 is looked up as "15".
    EXPECT_EQ(flood.at("ctgryFdMdls").at("15").at("depth"), 8.0);
    EXPECT_THAT(flood.at("ctgryFdMdls").at("0").at("infos").get<std::string>(), HasSubstr("Synthetic test data"));
    // A layer without tiles still has the entry, with an empty address.
    EXPECT_EQ(flood.at("tileLyr").at("tileUrl"), "");
    EXPECT_TRUE(flood.at("timings").at(0).contains("SQLITE"));

    // In a summary, polys is an object holding a count instead of the array of items.
    const auto summary = ModelQuery::Run(Request(2, HazardLayerType::FloodDepthArea, true));
    EXPECT_EQ(summary.at("layerId"), 2);
    EXPECT_GT(summary.at("polys").at("count"), 0);
    EXPECT_LT(summary.at("polys").at("count"), flood.at("polys").size());

    // A sub-layer of an icon layer keeps its own id and shows its parent's pictures.
    const auto icons = ModelQuery::Run(Request(4, HazardLayerType::None, false));
    EXPECT_EQ(icons.at("layerId"), 4);
    EXPECT_EQ(icons.at("layerType"), "Icon");
    ASSERT_FALSE(icons.at("pnts").empty());
    EXPECT_THAT(icons.at("pnts").begin()->at("title").get<std::string>(), HasSubstr("Synthetic shelter"));
    EXPECT_EQ(icons.at("ctgryAttrs").size(), 3u);
}

TEST_F(ModelQueryTest, FailedBuildThrowsItsMessage) {
    testsupport::LogCapture::Current().ExpectError("GetHazardLayerModel:");
    try {
        ModelQuery::Run(Request(99, HazardLayerType::None, true));
        // ADD_FAILURE does not leave the test, so the command line check below still runs.
        ADD_FAILURE() << "a layer without a kind built";
    } catch (const platform::InvalidOperationException& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("GetHazardLayerModel:"));
    }
    EXPECT_EQ(
        Tool({"query", (dir / "missing").string(), "--layer", "1", "--area", "139.8,35.7,0.1,0.1", "--zoom", "15"}), 1);
    EXPECT_THAT(err, HasSubstr("no database folder"));
}

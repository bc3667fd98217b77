/*
 * Builds a package from a small project of GeoJSON sources and pictures by running the tool's
 * build command, then reads the result back. The fixture writes a valid project, and the tests
 * either inspect the archive, query the database inside it with the app's own connection class, or
 * spoil one input and check the message and what was left on disk. Features and project texts are
 * chosen together, so the expected category numbers and counts follow from the constants below.
 */
#include "tools/hazardmap-data/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolFixture.h"
#include "hazard_data/HashKeyUtility.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "hazard_data/HazardPolygonModel.h"

using QUVO_Base::HazardDataConnection;
using ::testing::HasSubstr;

namespace {

// A flood layer 5 (a ring with a hole and a plain square) with sub-layer 6, and an icon layer 7 with sub-layer 8.
constexpr const char* floodGeoJson = R"({"type":"FeatureCollection","features":[
  {"type":"Feature","properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[
    [[139.80,35.70],[139.90,35.70],[139.90,35.80],[139.80,35.80],[139.80,35.70]],
    [[139.84,35.74],[139.84,35.76],[139.86,35.76],[139.86,35.74],[139.84,35.74]]]}},
  {"type":"Feature","properties":{"depth":"deep","deep":1},"geometry":{"type":"Polygon","coordinates":[
    [[139.845,35.745],[139.855,35.745],[139.855,35.755],[139.845,35.755],[139.845,35.745]]]}}]})";

// The second shelter has an empty name and neither info nor flood, which covers the defaults: its
// infos become an empty JSON object and it gets no row in sub-layer 8.
constexpr const char* shelterGeoJson = R"({"type":"FeatureCollection","features":[
  {"type":"Feature","properties":{"kind":"school","name":"A","info":{"English":"one/two"},"flood":"ok"},
   "geometry":{"type":"Point","coordinates":[139.85,35.75]}},
  {"type":"Feature","properties":{"kind":"park","name":""},"geometry":{"type":"Point","coordinates":[139.95,35.75]}}]})";

// Categories are numbered by their position in the list, so shallow is 0 and deep is 1. The name 9
// becomes that of the archive and of the database in it. Colours come with and without a leading #
// and with and without alpha, and sub-layer 6 matches whole numbers where the others match texts.
constexpr const char* project = R"({
  "name": "9",
  "files": ["pics/"],
  "layers": [
    {"id": 5, "kind": "flood", "source": "flood.geojson", "categoryProperty": "depth",
     "legend": "pics/{lang}/legend.png", "tiles": {"url": "pics/tiles/{zoom}/{x}/{y}.png", "zoom": 14, "alpha": 0.5},
     "categories": [
       {"match": "shallow", "color": "#00ff00", "depth": 0.5, "texts": {"English": "< 0.5 m", "Japanese": "0.5m未満"}},
       {"match": "deep", "color": "FF000080", "depth": 3, "texts": {"English": "3 m"}}],
     "subLayers": [{"id": 6, "categoryProperty": "deep", "legend": "pics/sub.png",
                    "categories": [{"match": 0, "color": "111111", "depth": 1, "texts": {"Korean": "a"}},
                                   {"match": 1, "color": "222222", "depth": 2, "texts": {"Korean": "b"}}]}]},
    {"id": 7, "kind": "icon", "source": "shelters.geojson", "categoryProperty": "kind", "titleProperty": "name",
     "infosProperty": "info",
     "categories": [{"match": "school", "icon": "pics/i.png", "selIcon": "pics/i_sel.png", "page": "school_page"},
                    {"match": "park", "icon": "pics/i.png", "selIcon": "pics/i_sel.png"}],
     "subLayers": [{"id": 8, "categoryProperty": "flood", "categories": [{"match": "ok"}]}]}
  ]})";

class PackageBuilderTest : public ToolFixture {
  protected:
    void SetUp() override {
        ToolFixture::SetUp();
        Write("project/flood.geojson", floodGeoJson);
        Write("project/shelters.geojson", shelterGeoJson);
        // Each picture holds its own path as content. The paths with placeholders are met by one
        // file each: pics/English/legend.png for {lang} and pics/tiles/14/1/2.png for the tiles.
        for (const char* picture :
             {"pics/English/legend.png", "pics/sub.png", "pics/i.png", "pics/i_sel.png", "pics/tiles/14/1/2.png"}) {
            Write(std::string("project/") + picture, picture);
        }
        projectPath = Write("project/project.json", project);
    }

    // Runs the build through the command line and returns its exit code; extra options follow the
    // project and output paths. Output goes to the same folder on each call, so a second build in
    // a test meets the files of the first.
    int Build(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"build", projectPath.string(), (dir / "out").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    }

    std::filesystem::path projectPath;
    std::filesystem::path zip() const { return dir / "out" / "9.zip"; }
    // Lists one level only. The iterator's order is unspecified, so callers compare the names
    // without regard to order.
    static std::vector<std::string> EntryNamesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

}  // namespace

TEST_F(PackageBuilderTest, PackageHoldsTheDatabaseAtItsTopAndTheFilesAtTheirPaths) {
    ASSERT_EQ(Build(), 0) << err;
    EXPECT_THAT(EntryNames(zip()),
                ::testing::UnorderedElementsAre("9.db", "pics/English/legend.png", "pics/sub.png", "pics/i.png",
                                                "pics/i_sel.png", "pics/tiles/14/1/2.png"));
    // The key file holds nothing but the 64 hex digits: a file name or a line break after them
    // would break both checks.
    const std::string key = ReadFile(zip().string() + ".sha256");
    EXPECT_EQ(key, PelmoLib::Utils::HashKeyUtility::CreateSHA256HashKeyFromFile(zip().string()));
    EXPECT_EQ(key.size(), 64u);
    // Neither the loose database nor a temporary file may remain beside the package.
    EXPECT_THAT(EntryNamesIn(dir / "out"), ::testing::UnorderedElementsAre("9.zip", "9.zip.sha256"));

    // The same sources give the same archive, so an unchanged package keeps its hash key.
    ASSERT_EQ(Build(), 0) << err;
    EXPECT_EQ(ReadFile(zip().string() + ".sha256"), key);
}

// The app's own reader answers the app's queries on the built database.
TEST_F(PackageBuilderTest, AppQueriesReadWhatTheProjectDescribes) {
    ASSERT_EQ(Build(), 0) << err;
    HazardDataConnection conn(Extract(zip(), "9.db").string());

    EXPECT_EQ(conn.GetHazardType(5), 2);
    EXPECT_EQ(conn.GetHazardType(7), 0);
    EXPECT_EQ(conn.GetLayerSubLayer(6), 5);
    EXPECT_EQ(conn.GetLayerSubLayer(8), 7);
    // Layer 5 is a main layer and has no parent to return, which the connection reports by
    // throwing.
    EXPECT_ANY_THROW(conn.GetLayerSubLayer(5));
    // The colours are joined with a slash in category order. The leading # is dropped, while
    // letter case and alpha stay as written.
    EXPECT_EQ(conn.GetPolygonLayerAttribute(5).clr, "00ff00/FF000080");
    EXPECT_EQ(conn.GetPolygonLayerAttribute(5).legend, "pics/{lang}/legend.png");
    EXPECT_EQ(conn.GetPolygonLayerAttribute(6).clr, "111111/222222");
    EXPECT_EQ(conn.GetTileLayerAttribute(5).tileUrl, "pics/tiles/{zoom}/{x}/{y}.png");
    EXPECT_EQ(conn.GetTileLayerAttribute(5).zoom, 14);
    // Sub-layer 6 has no tiles of its own; the query gives an empty address rather than an error
    // or its parent's tiles.
    EXPECT_EQ(conn.GetTileLayerAttribute(6).tileUrl, "");
    const auto depths = conn.GetFdInfo(5);
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(depths[1].ctgry, 1);
    EXPECT_FLOAT_EQ(depths[1].depth, 3.0f);
    EXPECT_EQ(nlohmann::json::parse(depths[0].infos).at("Japanese"), "0.5m未満");

    // A box inside the hole meets both polygons' index boxes; the ring's triangles leave the hole open.
    const auto polys = conn.GetPolygons(5, 5, 139.849f, 139.851f, 35.749f, 35.751f);
    ASSERT_EQ(polys.size(), 2u);
    for (const auto& poly : polys) {
        const auto vertices = QUVO_Base::HazardPolygonBlobDecoder::DecodeVertices(poly.vtx);
        QUVO_Base::HazardPolygonModel model(
            QUVO_Base::HazardLayerItemId(poly.rowid), vertices,
            QUVO_Base::HazardPolygonBlobDecoder::DecodeIndices(poly.tri_idx, vertices.size()),
            QUVO_Base::HazardCategoryId(poly.ctgry));
        // The hole spans 139.84 to 139.86 and 35.74 to 35.76, so the point (139.85, 35.75) lies
        // only in the deep square, category 1. The point (139.81, 35.71) lies only in the ring,
        // category 0.
        EXPECT_EQ(model.PolygonInPoint({139.85f, 35.75f}), poly.ctgry == 1) << poly.rowid;
        EXPECT_EQ(model.PolygonInPoint({139.81f, 35.71f}), poly.ctgry == 0) << poly.rowid;
    }
    const auto sub = conn.GetPolygons(5, 6, 139.7f, 140.0f, 35.6f, 35.9f);
    // Just the deep square has the property "deep", so the ring is left out of the sub-layer
    // without being an error. The value 1 is the second entry of the list and thus category 1.
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].sub_ctgry, 1);

    const auto points = conn.GetPoints(7, 7, 139.7f, 140.0f, 35.6f, 35.9f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(conn.GetPoints(7, 8, 139.7f, 140.0f, 35.6f, 35.9f).size(), 1u);
    const auto school = conn.GetPoint(points[0].rowid);
    EXPECT_EQ(school.title, "A");
    EXPECT_EQ(nlohmann::json::parse(school.infos).at("English"), "one/two");
    EXPECT_EQ(conn.GetPoint(points[1].rowid).infos, "{}");
    // The page name of a category is stored as its custom_data; 0 is school and 1 is park.
    EXPECT_EQ(conn.GetPointLayerAttribute(7, 0).custom_data, "school_page");
    EXPECT_EQ(conn.GetPointLayerAttribute(7, 1).sel_icon, "pics/i_sel.png");
}

TEST_F(PackageBuilderTest, FeaturesThatCannotBeWrittenFailTheBuildNamingEachOne) {
    // Counted from 0, the features are a valid triangle, a ring that crosses itself, a depth
    // without a category, a known depth whose sub-layer value 7 is unknown, and one without
    // geometry.
    Write("project/flood.geojson", R"({"type":"FeatureCollection","features":[
      {"type":"Feature","properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.9,35.7],[139.9,35.8],[139.8,35.7]]]}},
      {"type":"Feature","properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.9,35.8],[139.9,35.7],[139.8,35.8],[139.8,35.7]]]}},
      {"type":"Feature","properties":{"depth":"medium"},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.9,35.7],[139.9,35.8],[139.8,35.7]]]}},
      {"type":"Feature","properties":{"depth":"deep","deep":7},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.9,35.7],[139.9,35.8],[139.8,35.7]]]}},
      {"type":"Feature","properties":{"depth":"deep"},"geometry":null}]})");
    // Without --strict the self-intersecting ring is repaired into its two triangles and reported.
    const auto report = dir / "report.json";
    // Features 2, 3 and 4 are refused. The report is written although the build fails, and it lies
    // outside the output folder, which must stay empty.
    EXPECT_EQ(Build({"--report", report.string()}), 1);
    EXPECT_THAT(err, HasSubstr("3 features cannot be written"));
    EXPECT_THAT(err, HasSubstr("flood.geojson: feature 2: \"depth\" \"medium\" is none of the layer's categories"));
    EXPECT_THAT(err, HasSubstr("flood.geojson: feature 3: \"deep\" 7 is none"));
    EXPECT_THAT(err, HasSubstr("flood.geojson: feature 4: no geometry"));
    EXPECT_FALSE(std::filesystem::exists(zip()));
    EXPECT_THAT(EntryNamesIn(dir / "out"), ::testing::IsEmpty());
    const auto json = nlohmann::json::parse(ReadFile(report));
    const auto& flood = json.at("layers").at(0);
    // Of the 5 features read, 4 have a geometry to transform. The crossing ring counts as repaired
    // and not as refused.
    EXPECT_EQ(flood.at("features"), nlohmann::json::parse(
                                        R"({"read":5,"transformed":4,"repaired":1,"reoriented":1,"refused":3})"));
    EXPECT_THAT(flood.at("repairs").at(0).get<std::string>(), HasSubstr("feature 1: Self-intersection"));
    EXPECT_EQ(flood.at("refusals").size(), 3u);
    // The keys are the values as JSON text, quotes included, which keeps a text "7" apart from a
    // number 7.
    EXPECT_EQ(flood.at("unknownValues"), nlohmann::json::parse(R"({"\"medium\"":1})"));
    // Values are counted whether or not the feature is refused: deep stands at 2 through features
    // 3 and 4, neither of which can be written.
    EXPECT_EQ(flood.at("categories"), nlohmann::json::parse(R"({"\"deep\"":2,"\"shallow\"":2})"));

    // With --strict the crossing ring is refused instead of repaired, which raises the count from
    // 3 to 4.
    EXPECT_EQ(Build({"--strict"}), 1);
    EXPECT_THAT(err, HasSubstr("4 features cannot be written"));
    EXPECT_THAT(err, HasSubstr("flood.geojson: feature 1: invalid geometry: Self-intersection"));

    // Skipping turns refusals into notes on the output and lets the build succeed. With --strict
    // only feature 0 is left, giving one polygon; without it the repaired ring adds its two
    // triangles, giving three.
    ASSERT_EQ(Build({"--skip-invalid", "--strict"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("skipped flood.geojson: feature 1"));
    EXPECT_THAT(out, HasSubstr("refused 4; items written 1\n"));
    HazardDataConnection conn(Extract(zip(), "9.db").string());
    EXPECT_EQ(conn.GetPolygons(5).size(), 1u);
    ASSERT_EQ(Build({"--skip-invalid"}), 0) << err;
    EXPECT_EQ(HazardDataConnection(Extract(zip(), "9.db").string()).GetPolygons(5).size(), 3u);
}

TEST_F(PackageBuilderTest, ProjectMistakesAreReportedBeforeAnythingIsWritten) {
    // Each case swaps one text of the valid project for a mistake. Changing id 8 to 6 collides
    // with a sub-layer of another layer, so ids must be unique across the whole project,
    // sub-layers included.
    struct Case {
        std::string from, to, message;
    } cases[] = {
        {R"("pics/sub.png")", R"("pics/missing.png")", "\"pics/missing.png\" is not among the package files"},
        {R"("id": 8)", R"("id": 6)", "layer id 6 is used twice"},
        {R"("#00ff00")", R"("green")", "\"color\" is not RRGGBB or RRGGBBAA"},
        {R"("Korean": "a")", R"("Klingon": "a")", "unknown language \"Klingon\""},
        {R"("name": "9")", R"("name": "../9")", "neither \"main\" nor a layer id"},
        {R"("files": ["pics/"])", R"("files": ["../pics"])", "not a relative path inside the project"},
        {R"("kind": "icon")", R"("kind": "icons")", "\"kind\" is not icon, area or flood"},
        {R"({zoom}/{x}/{y})", R"({zoom}/{x})", "\"url\" lacks {y}"},
    };
    for (const auto& c : cases) {
        std::string text = project;
        // Guards the table itself: if the project text changes and a case no longer matches, the
        // test stops here instead of building an unspoiled project.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        // Only the first occurrence is replaced, and each round starts from the untouched
        // constant, so mistakes do not add up.
        text.replace(text.find(c.from), c.from.size(), c.to);
        Write("project/project.json", text);
        EXPECT_EQ(Build(), 1) << c.to;
        EXPECT_THAT(err, HasSubstr(c.message)) << c.to;
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "9.zip")) << c.to;
    }
}

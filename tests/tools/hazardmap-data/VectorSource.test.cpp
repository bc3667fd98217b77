/*
 * Runs the tool's build command on small projects and checks how vector sources become database
 * rows: reference systems, file formats, source mistakes, geometry repairs and layer metadata. A
 * test writes source files into the scratch project, describes layers as JSON and passes them to
 * Build. Build writes the project, runs the tool and, on success, unpacks the database that Rows
 * and PointOf then query; Report reads the JSON report, and out and err hold the tool's messages.
 * Rows and PointOf therefore need a successful Build first, while Report also serves after a build
 * that refused features.
 */
#include "tools/hazardmap-data/VectorSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "GdalFiles.h"
#include "ToolFixture.h"
#include "tools/hazardmap-data/SqliteDatabase.h"

using nlohmann::json;
using QUVO_Base::DataTool::SqliteDatabase;
using ::testing::HasSubstr;

namespace {

// Metres between two longitude/latitude positions, on a sphere: plenty for centimetres over a few hundred metres.
double Distance(double lon1, double lat1, double lon2, double lat2) {
    const double radians = M_PI / 180, earth = 6371008.8;
    // A degree of longitude shrinks with the cosine of the latitude, taken halfway between the
    // points: 0.001 degrees is about 111 m northwards, but about 90 m eastwards at 36°N.
    const double dx = (lon2 - lon1) * radians * std::cos((lat1 + lat2) / 2 * radians);
    return std::hypot(dx, (lat2 - lat1) * radians) * earth;
}

// A point layer with the single category "school": test features need the type "school" to match,
// and their name becomes the title. The icon is the file SetUp writes.
json IconLayer(int id, const std::string& source) {
    return {{"id", id},
            {"kind", "icon"},
            {"source", source},
            {"categoryProperty", "type"},
            {"titleProperty", "name"},
            {"categories", {{{"match", "school"}, {"icon", "pics/i.png"}, {"selIcon", "pics/i.png"}}}}};
}

// The layer sorts features by "depth" and its sub-layer, numbered id + 1, by "deep", so one
// feature leads to rows in both poly and poly_sub. Other layers in the same project must leave id
// + 1 free.
json FloodLayer(int id, const std::string& source) {
    const json texts = {{"English", "x"}};
    return {{"id", id},
            {"kind", "flood"},
            {"source", source},
            {"categoryProperty", "depth"},
            {"categories",
             {{{"match", "shallow"}, {"color", "00FF00"}, {"depth", 0.5}, {"texts", texts}},
              {{"match", "deep"}, {"color", "FF0000"}, {"depth", 3}, {"texts", texts}}}},
            {"subLayers",
             {{{"id", id + 1},
               {"categoryProperty", "deep"},
               {"categories",
                {{{"match", 0}, {"color", "00FFFF"}, {"depth", 1}, {"texts", texts}},
                 {{"match", 1}, {"color", "0000FF"}, {"depth", 3}, {"texts", texts}}}}}}}};
}

class VectorSourceTest : public ToolFixture {
  protected:
    void SetUp() override {
        // The base class prepares the scratch folder, so it must run before the first Write.
        ToolFixture::SetUp();
        Write("project/pics/i.png", "picture");
    }

    // Builds a project of these layers; returns the tool's exit code, the database and the report stay.
    int Build(const std::vector<json>& layers, std::vector<std::string> extra = {}) {
        const json project = {{"name", "main"}, {"files", {"pics"}}, {"layers", json(layers)}};
        const auto path = Write("project/project.json", project.dump());
        // A test may build several times; clearing the output keeps an earlier package from being
        // taken for the new one.
        std::filesystem::remove_all(dir / "out");
        std::vector<std::string> args{"build", path.string(), (dir / "out").string(), "--report",
                                      (dir / "report.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = Tool(args);
        // After a failed build, database still names the file of the last successful one, so a
        // test checks the code before it reads rows.
        if (code == 0) {
            std::filesystem::remove(dir / "extracted" / "main.db");
            database = Extract(dir / "out" / "main.zip", "main.db");
        }
        return code;
    }

    // The report is written even when a build ends with code 1 over refused geometry, so it can
    // tell why.
    json Report() const { return json::parse(ReadFile(dir / "report.json")); }

    // Every row of a query, each column as text, in the database's order.
    std::vector<std::string> Rows(const std::string& sql) const {
        SqliteDatabase db(database.string(), SqliteDatabase::Mode::ReadOnly);
        auto statement = db.Prepare(sql);
        statement.Bind({});
        std::vector<std::string> rows;
        while (statement.Step()) {
            std::string row;
            for (int column = 0; column < statement.ColumnCount(); ++column) {
                // Each column ends with a bar, the last one too, so expected rows look like
                // "3|date|2024-04-01|".
                row += statement.Text(column) + "|";
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::pair<double, double> PointOf(int layerId) const {
        SqliteDatabase db(database.string(), SqliteDatabase::Mode::ReadOnly);
        auto statement = db.Prepare("SELECT lon, lat FROM pnt WHERE layerId = ?");
        // EXPECT, since gtest's ASSERT macros return without a value and cannot be used in this
        // function. Only the first point of the layer is read.
        EXPECT_TRUE(statement.Bind({layerId}).Step()) << layerId;
        return {statement.Double(0), statement.Double(1)};
    }

    // The unpacked main.db of the last successful Build; empty before that.
    std::filesystem::path database;
};

}  // namespace

// Plane-rectangular zone IX has its origin at 139°50'E 36°N; the old Tokyo datum's origin at Azabu has published
// JGD2011 coordinates of 139°44'28.8869"E 35°39'29.1572"N.
TEST_F(VectorSourceTest, PlaneRectangularZoneAndTokyoDatumLandOnTheirPublishedPositions) {
    // The zone's coordinates are metres from its origin, so POINT (0 0) must land on the origin
    // itself.
    GdalFiles::WriteVector(dir / "project/zone9.shp", "ESRI Shapefile", 6677, wkbPoint,
                           {{"POINT (0 0)", {{"type", "school"}, {"name", "origin"}}}});
    // The datum's origin in its own degrees. Left untransformed, it would lie about 460 m from the
    // expected place, far outside the 1 m allowed below.
    GdalFiles::WriteVector(dir / "project/tokyo.gpkg", "GPKG", 4301, wkbPoint,
                           {{"POINT (139.744583888889 35.654865222222)", {{"type", "school"}, {"name", "Azabu"}}}});
    ASSERT_EQ(Build({IconLayer(3, "zone9.shp"), IconLayer(4, "tokyo.gpkg")}), 0) << err;

    const auto [lon, lat] = PointOf(3);
    EXPECT_LT(Distance(lon, lat, 139 + 50.0 / 60, 36), 0.01) << lon << " " << lat;
    const auto [tokyoLon, tokyoLat] = PointOf(4);
    EXPECT_LT(Distance(tokyoLon, tokyoLat, 139 + 44.0 / 60 + 28.8869 / 3600, 35 + 39.0 / 60 + 29.1572 / 3600), 1)
        << tokyoLon << " " << tokyoLat;

    const auto report = Report().at("layers");
    EXPECT_THAT(report.at(0).at("referenceSystem").at("name").get<std::string>(), HasSubstr("EPSG:6677"));
    EXPECT_EQ(report.at(0).at("referenceSystem").at("from"), "file");
    // The extent before is in the file's units and the one after in degrees: x = 0 metres becomes
    // 139 + 50/60 = 139.8333.
    EXPECT_EQ(report.at(0).at("extentBefore").at("units"), "metre");
    EXPECT_EQ(report.at(0).at("extentBefore").at("minX"), 0);
    EXPECT_NEAR(report.at(0).at("extentAfter").at("minX").get<double>(), 139.8333, 1e-4);
    EXPECT_THAT(out, HasSubstr("layer 3: zone9.shp\n  reference system EPSG:6677 "));
}

// Shapefile keeps outer rings clockwise, GeoJSON and GeoPackage as written: the rows come out the same.
TEST_F(VectorSourceTest, SameLayerAsShapefileGeoPackageAndGeoJsonGivesTheSameRows) {
    // A square with a hole, a square and a pair of triangles. The first outer ring runs
    // counter-clockwise and the second clockwise, so a format that reorders rings has something to
    // change.
    const std::vector<GdalFiles::Feature> features = {
        {"POLYGON ((0 0,1000 0,1000 1000,0 1000,0 0),(250 250,250 750,750 750,750 250,250 250))",
         {{"depth", "shallow"}, {"deep", 0}}},
        {"POLYGON ((2000 0,2000 500,2500 500,2500 0,2000 0))", {{"depth", "deep"}, {"deep", 1}}},
        {"MULTIPOLYGON (((-1000 0,-500 0,-500 500,-1000 0)),((-2000 0,-1500 0,-1500 500,-2000 0)))",
         {{"depth", "shallow"}, {"deep", 1}}},
    };
    std::vector<std::vector<std::string>> results;
    for (const auto& [driver, file] : {std::pair("ESRI Shapefile", "flood.shp"), std::pair("GPKG", "flood.gpkg"),
                                       std::pair("GeoJSON", "flood.geojson")}) {
        GdalFiles::WriteVector(dir / "project" / file, driver, 6677, wkbPolygon, features);
        ASSERT_EQ(Build({FloodLayer(1, file)}), 0) << file << ": " << err;
        auto rows = Rows("SELECT layerId, ctgry, hex(vtx), hex(tri_idx), min_lon, max_lon, min_lat, max_lat FROM poly");
        const auto subs = Rows("SELECT * FROM poly_sub");
        rows.insert(rows.end(), subs.begin(), subs.end());
        results.push_back(rows);
        // Each part of a MultiPolygon is an item of its own: 1 + 1 + 2 = 4.
        EXPECT_EQ(Report().at("layers").at(0).at("items"), 4) << file;
    }
    // Four polygons and their four sub-layer rows; without this check three empty results would
    // count as equal.
    ASSERT_EQ(results[0].size(), 4u + 4u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

// The same shelter, named in Japanese, from each format; the Shapefile keeps its text in Shift_JIS with a .cpg and
// the CSV its coordinates in columns.
TEST_F(VectorSourceTest, EveryVectorFormatGivesTheSameFacility) {
    const GdalFiles::Feature shelter{"POINT (139.85 35.75)", {{"type", "school"}, {"name", "避難所"}}};
    struct Case {
        const char* driver;
        const char* file;
        std::vector<std::string> layerOptions;
        // Keys laid over the basic layer where a format needs them: KML has another title
        // property, and the CSV is given its reference system and told which columns hold the
        // coordinates.
        json project;
    } cases[] = {
        {"ESRI Shapefile", "cp932.shp", {"ENCODING=CP932"}, json::object()},
        {"FlatGeobuf", "shelters.fgb", {}, json::object()},
        {"LIBKML", "shelters.kml", {}, {{"titleProperty", "Name"}}},  // a placemark's name
        {"CSV", "shelters.csv", {"GEOMETRY=AS_XY"},
         {{"srs", "EPSG:4326"}, {"openOptions", {"X_POSSIBLE_NAMES=X", "Y_POSSIBLE_NAMES=Y"}}}},
    };
    for (const auto& c : cases) {
        GdalFiles::WriteVector(dir / "project" / c.file, c.driver, 4326, wkbPoint, {shelter}, "shelters",
                               c.layerOptions);
        json layer = IconLayer(3, c.file);
        layer.update(c.project);
        ASSERT_EQ(Build({layer}), 0) << c.file << ": " << err;
        const auto [lon, lat] = PointOf(3);
        EXPECT_LT(Distance(lon, lat, 139.85, 35.75), 0.001) << c.file;
        EXPECT_EQ(Rows("SELECT title FROM pnt"), std::vector<std::string>{"避難所|"}) << c.file;
    }
    // These bytes are the name in Shift_JIS; finding them shows that the file really held that
    // encoding, so the title read above was converted and not just copied.
    EXPECT_NE(ReadFile(dir / "project/cp932.dbf").find("\x94\xf0\x93\xef\x8f\x8a"), std::string::npos);
}

TEST_F(VectorSourceTest, SourceMistakesFailTheBuildNamingTheFix) {
    // EPSG code 0 stands for no reference system here, which gives a Shapefile without one.
    GdalFiles::WriteVector(dir / "project/noprj.shp", "ESRI Shapefile", 0, wkbPoint,
                           {{"POINT (0 0)", {{"type", "school"}, {"name", "origin"}}}});
    GdalFiles::WriteVector(dir / "project/two.gpkg", "GPKG", 6677, wkbPoint,
                           {{"POINT (0 0)", {{"type", "school"}, {"name", "a"}}}}, "shelters");
    // A second write with another layer name adds to the same GeoPackage, so the source is
    // ambiguous until a layer is named.
    GdalFiles::WriteVector(dir / "project/two.gpkg", "GPKG", 6677, wkbPoint,
                           {{"POINT (0 0)", {{"type", "school"}, {"name", "a"}}}}, "other");
    ASSERT_TRUE(std::filesystem::exists(dir / "project/two.gpkg"));
    struct Case {
        std::string source;
        json extra;
        std::string message;
    } cases[] = {
        {"noprj.shp", json::object(), "noprj.shp: the file names no reference system: give it as \"srs\""},
        {"noprj.shp", {{"srs", "EPSG:999999"}}, "\"EPSG:999999\" is no reference system GDAL knows"},
        {"two.gpkg", json::object(), "two.gpkg: holds 2 layers (\"shelters\", \"other\")"},
        {"two.gpkg", {{"layer", "shelter"}}, "two.gpkg: no layer \"shelter\""},
        {"none.shp", json::object(), "none.shp: no such file"},
    };
    for (const auto& c : cases) {
        json layer = IconLayer(3, c.source);
        layer.update(c.extra);
        EXPECT_EQ(Build({layer}), 1) << c.message;
        EXPECT_THAT(err, HasSubstr(c.message));
    }

    // The same two files build once the project supplies what the messages ask for.
    json layer = IconLayer(3, "noprj.shp");
    layer["srs"] = "EPSG:6677";
    json named = IconLayer(4, "two.gpkg");
    named["layer"] = "shelters";
    ASSERT_EQ(Build({layer, named}), 0) << err;
    EXPECT_LT(Distance(PointOf(3).first, PointOf(3).second, 139 + 50.0 / 60, 36), 0.01);
    EXPECT_EQ(Report().at("layers").at(0).at("referenceSystem").at("from"), "project");
    EXPECT_EQ(Report().at("layers").at(1).at("layer"), "shelters");
}

// Nothing is dropped silently: each geometry that cannot be written is named by its feature id.
TEST_F(VectorSourceTest, GeometryProblemsAreRepairedOrRefusedByFeatureId) {
    // One peculiarity per feature: 10 lacks its closing point, 11 has no coordinates, 12 is a
    // point, 13 has numbers far too large for degrees, and 14 is valid but clockwise.
    Write("project/flood.geojson", R"({"type":"FeatureCollection","features":[
      {"type":"Feature","id":10,"properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.9,35.7],[139.9,35.8]]]}},
      {"type":"Feature","id":11,"properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[]}},
      {"type":"Feature","id":12,"properties":{"depth":"shallow"},"geometry":{"type":"Point","coordinates":[139.8,35.7]}},
      {"type":"Feature","id":13,"properties":{"depth":"shallow"},"geometry":{"type":"Polygon","coordinates":[
        [[15567000,4265000],[15568000,4265000],[15568000,4266000],[15567000,4265000]]]}},
      {"type":"Feature","id":14,"properties":{"depth":"deep"},"geometry":{"type":"Polygon","coordinates":[
        [[139.8,35.7],[139.8,35.8],[139.9,35.8],[139.9,35.7],[139.8,35.7]]]}}]})");
    // Refused features fail the build, but the report still lists all of the layer's problems and
    // not just the first.
    EXPECT_EQ(Build({FloodLayer(1, "flood.geojson")}), 1);
    const auto layer = Report().at("layers").at(0);
    EXPECT_EQ(layer.at("repairs"), json({"feature 10: unclosed ring"}));
    // Only feature 14 winds clockwise; the rings of 10 and 13 already run counter-clockwise.
    EXPECT_EQ(layer.at("features").at("reoriented"), 1);
    ASSERT_EQ(layer.at("refusals").size(), 3u);
    EXPECT_THAT(layer.at("refusals").at(0).get<std::string>(), HasSubstr("feature 11: no geometry"));
    EXPECT_THAT(layer.at("refusals").at(1).get<std::string>(), HasSubstr("feature 12: not a Polygon"));
    EXPECT_THAT(layer.at("refusals").at(2).get<std::string>(),
                HasSubstr("feature 13: coordinates are not longitude and latitude"));
    EXPECT_THAT(err, HasSubstr("flood.geojson: feature 12: not a Polygon or MultiPolygon but a Point"));

    // With --strict, the ring that was closed before becomes an error of its own.
    EXPECT_EQ(Build({FloodLayer(1, "flood.geojson")}, {"--strict"}), 1);
    EXPECT_THAT(err, HasSubstr("feature 10: invalid geometry: a ring that is not closed"));

    ASSERT_EQ(Build({FloodLayer(1, "flood.geojson")}, {"--skip-invalid"}), 0) << err;
    // Features 10, repaired, and 14, turned, remain; 11, 12 and 13 are left out.
    EXPECT_EQ(Rows("SELECT ctgry FROM poly").size(), 2u);
}

TEST_F(VectorSourceTest, LayerMetaTellsSourceDateVersionExtentAndAreaNamesAndInspectShowsThem) {
    GdalFiles::WriteVector(dir / "project/shelters.gpkg", "GPKG", 6677, wkbPoint,
                           {{"POINT (0 0)", {{"type", "school"}, {"name", "a"}}}}, "shelters");
    // The coordinates are binary fractions such as 35.625, so the extent comes back as exactly
    // that text.
    Write("project/zones.geojson", R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":{"zone":"a"},"geometry":{"type":"Polygon",
         "coordinates":[[[139.5,35.5],[139.75,35.5],[139.75,35.625],[139.5,35.5]]]}},
        {"type":"Feature","properties":{"zone":"b"},"geometry":{"type":"Polygon",
         "coordinates":[[[140.0,35.0],[140.25,35.0],[140.25,35.25],[140.0,35.0]]]}}]})");
    json described = IconLayer(3, "shelters.gpkg");
    described["meta"] = {{"source", "City survey"}, {"date", "2024-04-01"}, {"version", "2.1"}};
    // Naming the layer makes it part of the default source text checked below.
    json plain = IconLayer(4, "shelters.gpkg");
    plain["layer"] = "shelters";
    // Polygon a gives the extent its west and north borders (139.5 and 35.625), polygon b its east
    // and south ones (140.25 and 35.0). Category b has no texts, so only category.0 appears.
    const json zones = {{"id", 7},
                        {"kind", "area"},
                        {"source", "zones.geojson"},
                        {"categoryProperty", "zone"},
                        {"meta", {{"date", "2023-10-01"}}},
                        {"categories",
                         {{{"match", "a"}, {"color", "00FF00"}, {"texts", {{"English", "Warning zone"}}}},
                          {{"match", "b"}, {"color", "FF0000"}}}}};
    ASSERT_EQ(Build({described, plain, zones}), 0) << err;
    EXPECT_EQ(Rows("SELECT layerId, key, value FROM layer_meta WHERE layerId = 3 ORDER BY key"),
              (std::vector<std::string>{"3|date|2024-04-01|", "3|source|City survey|", "3|version|2.1|"}));
    // Without a date in the project none is written: the file's own date tells when it was copied, not surveyed.
    EXPECT_EQ(Rows("SELECT key, value FROM layer_meta WHERE layerId = 4 ORDER BY key"),
              (std::vector<std::string>{"source|shelters.gpkg layer shelters|"}));
    // The extent spans both polygons; only the named category has texts.
    EXPECT_EQ(Rows("SELECT key, value FROM layer_meta WHERE layerId = 7 ORDER BY key"),
              (std::vector<std::string>{"category.0|{\"English\":\"Warning zone\"}|", "date|2023-10-01|",
                                        "max_lat|35.625|", "max_lon|140.25|", "min_lat|35.0|", "min_lon|139.5|",
                                        "source|zones.geojson|"}));

    ASSERT_EQ(Tool({"inspect", database.string()}), 0) << err;
    EXPECT_THAT(out, HasSubstr("layer 3: icon\n  points 1, box lon 139.833333"));
    // One line with the keys in alphabetical order, whatever their order in the project.
    EXPECT_THAT(out, HasSubstr("  layer_meta: date=2024-04-01 source=City survey version=2.1\n"));
}

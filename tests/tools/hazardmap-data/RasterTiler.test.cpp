/*
 * Builds a package from a small generated GeoTIFF and compares the PNG tiles inside it with the
 * source, pixel by pixel. One function defines the class at a ground position; it both fills the
 * raster and predicts the tile colours, so the two cannot drift apart. Tile pixels are taken back
 * to ground metres through the inverse tile formula and an OGR transformation. Further tests cover
 * configuration mistakes, which must leave no package behind, and a three-band colour raster.
 */
#include "tools/hazardmap-data/RasterTiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "GdalFiles.h"
#include "ToolFixture.h"
#include "hazard_data/HazardDataConnection.h"
#include "platform/engine/ImageCodec.h"

using nlohmann::json;
using QUVO_Base::DataTool::RasterTiler;
using ::testing::HasSubstr;

namespace {

// A square kilometre of zone IX around its origin in 25 m pixels: class 1 north-west, 2 north-east, 3 south-west
// (no colour: stays clear) and no data south-east.
constexpr int side = 40;
// The 40 pixels of 25 m span 1000 m, so the raster runs from -500 to 500 on both axes and the
// class borders lie at 0.
constexpr double pixel = 25, west = -500, north = 500;

// West and north edges belong to the raster, east and south edges do not, as with pixels counted
// from the top left corner. Outside it the result is -1, kept apart from 0 inside it, so that the
// test can prove both were sampled although both are drawn clear.
int ClassAt(double x, double y) {
    if (x < west || x >= west + side * pixel || y > north || y <= north - side * pixel) {
        return -1;
    }
    if (y > 0) {
        return x < 0 ? 1 : 2;
    }
    return x < 0 ? 3 : 0;
}

class RasterTilerTest : public ToolFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because it creates the directory the raster is
        // written under.
        ToolFixture::SetUp();
        std::vector<std::uint8_t> values;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                // Values are taken at pixel centres, row by row from the north: the first is at
                // (-487.5, 487.5), which is class 1. No centre falls on a class border, since 25 m
                // pixels put the borders on pixel edges.
                values.push_back(static_cast<std::uint8_t>(
                    ClassAt(west + (column + 0.5) * pixel, north - (row + 0.5) * pixel)));
            }
        }
        // The negative pixel height makes rows run southwards from the north edge.
        GdalFiles::WriteGeoTiff(dir / "project/depth.tif", 6677, {west, pixel, 0, north, 0, -pixel}, side, side,
                                values, 0);
    }

    // Wraps the raster settings in a minimal one-layer project and returns the tool's exit code.
    // The project file goes in the same folder as the raster, so a source given as a bare file
    // name is found beside it.
    int Build(const json& raster) {
        const json layer = {{"id", 2},
                            {"kind", "area"},
                            {"categories", {{{"match", "zone"}, {"color", "FFFF00"}}}},
                            {"raster", raster}};
        const json project = {{"name", "main"}, {"layers", json::array({layer})}};
        return Tool({"build", Write("project/project.json", project.dump()).string(), (dir / "out").string()});
    }
};

// The longitude and latitude of a pixel centre of an XYZ tile.
std::pair<double, double> PixelLonLat(int zoom, int x, int y, int px, int py) {
    // This is the width of the whole world in pixels at the zoom. Adding 0.5 moves from a pixel's
    // corner to its centre, and tile rows count from the north, hence the 1 - 2y form in the
    // latitude below.
    const double n = std::exp2(zoom) * RasterTiler::tileSize;
    const double lon = (x * RasterTiler::tileSize + px + 0.5) / n * 360 - 180;
    const double lat = std::atan(std::sinh(M_PI * (1 - 2 * (y * RasterTiler::tileSize + py + 0.5) / n))) * 180 / M_PI;
    return {lon, lat};
}

}  // namespace

TEST_F(RasterTilerTest, TilesShowTheSourceClassesInTheirColoursAndTheTileRowNamesThem) {
    ASSERT_EQ(Build({{"source", "depth.tif"},
                     {"url", "tiles/depth/{zoom}/{x}/{y}.png"},
                     {"minZoom", 14},
                     {"maxZoom", 16},
                     {"alpha", 0.6},
                     {"colors", {{{"value", 1}, {"color", "FF000080"}}, {{"value", 2}, {"color", "00FF00"}}}}}),
              0)
        << err;
    const auto zip = dir / "out" / "main.zip";
    QUVO_Base::HazardDataConnection conn(Extract(zip, "main.db").string());
    const auto tiles = conn.GetTileLayerAttribute(2);
    EXPECT_EQ(tiles.tileUrl, "tiles/depth/{zoom}/{x}/{y}.png");
    EXPECT_EQ(tiles.zoom, 16);
    // The layer's alpha is stored in the tile row and is not multiplied into the pixels: the
    // colours expected below are those of the configuration, unchanged by 0.6.
    EXPECT_FLOAT_EQ(tiles.alpha, 0.6f);
    EXPECT_THAT(out, HasSubstr("overlay tiles "));

    OGRSpatialReference lonLat, zone;
    lonLat.importFromEPSG(4326);
    // EPSG:4326 officially puts latitude first and zone 6677 puts northing first. The traditional
    // order makes both use x before y, as the sampling code assumes; without it the coordinates
    // would be swapped.
    lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    zone.importFromEPSG(6677);
    zone.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> toZone(OGRCreateCoordinateTransformation(&lonLat, &zone));
    // The hexadecimal 80 at the end of FF000080 is alpha 128, while a colour of six digits is
    // opaque. Class 3 has no colour configured, so it must come out as clear as no data and the
    // outside.
    const std::map<int, std::array<std::uint8_t, 4>> colours = {
        {1, {255, 0, 0, 128}}, {2, {0, 255, 0, 255}}, {3, {0, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}}};
    std::map<int, int> seen;
    std::set<int> zooms;
    for (const auto& entry : EntryNames(zip)) {
        int zoom = 0, x = 0, y = 0;
        // The package also holds the database, so names that do not yield all three numbers are
        // passed over.
        if (std::sscanf(entry.c_str(), "tiles/depth/%d/%d/%d.png", &zoom, &x, &y) != 3) {
            continue;
        }
        zooms.insert(zoom);
        const auto bytes = ReadFile(Extract(zip, entry));
        const auto image = platform::ImageCodec::DecodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(image) << entry;
        ASSERT_EQ(image->width, RasterTiler::tileSize);
        // Pixel centres on a grid over the tile, away from the class borders where sampling may fall either way.
        for (int py = 8; py < RasterTiler::tileSize; py += 16) {
            for (int px = 8; px < RasterTiler::tileSize; px += 16) {
                auto [lon, lat] = PixelLonLat(zoom, x, y, px, py);
                // The transformation works in place: from here on lon and lat hold metres east and
                // north in the zone, not degrees.
                ASSERT_TRUE(toZone->Transform(1, &lon, &lat));
                // Samples within 3 m of a border at 0 or 500 are skipped, so that rounding in the
                // reprojection cannot decide the result.
                const double near = 3;
                if (std::abs(lon) < near || std::abs(lat) < near || std::abs(std::abs(lon) - 500) < near ||
                    std::abs(std::abs(lat) - 500) < near) {
                    continue;
                }
                const int expected = ClassAt(lon, lat);
                const auto* rgba = &image->rgba[static_cast<size_t>((py * image->width + px) * 4)];
                EXPECT_EQ(std::vector(rgba, rgba + 4), std::vector(colours.at(expected).begin(),
                                                                   colours.at(expected).end()))
                    << entry << " pixel " << px << "," << py << " class " << expected;
                ++seen[expected];
            }
        }
    }
    EXPECT_EQ(zooms, (std::set<int>{14, 15, 16}));
    // Guards against a test that passes without comparing anything: each class, including clear
    // and outside, must have been sampled at least once.
    for (const int value : {1, 2, 3, 0, -1}) {
        EXPECT_GT(seen[value], 0) << "no sample of class " << value;
    }
}

TEST_F(RasterTilerTest, RasterMistakesAreReported) {
    // The base settings name no colours, so they are themselves a mistake for a raster of classes;
    // the first case runs them unchanged. The cases that alter only the URL, the zoom or the
    // source still expect their own message, although the colour list is empty there too.
    const json good = {{"source", "depth.tif"}, {"url", "t/{zoom}/{x}/{y}.png"}, {"minZoom", 15},
                       {"maxZoom", 15},         {"alpha", 1},                    {"colors", json::array()}};
    struct Case {
        json change;
        std::string message;
    } cases[] = {
        {json::object(), "depth.tif: a raster of classes needs \"colors\""},
        {{{"band", 2}, {"colors", {{{"value", 1}, {"color", "FF0000"}}}}}, "depth.tif: no band 2"},
        {{{"url", "../t/{zoom}/{x}/{y}.png"}}, "is not a relative path inside the package"},
        {{{"maxZoom", 21}}, "zooms are not 0 <= minZoom <= maxZoom <= 20"},
        {{{"source", "none.tif"}}, "none.tif: no such file"},
        {{{"colors", {{{"value", 9}, {"color", "FF0000"}}}}}, "depth.tif paints no tile: no pixel has a colour"},
    };
    for (const auto& c : cases) {
        json raster = good;
        // The update replaces whole top-level keys, so each case starts from a fresh copy and
        // carries nothing over from the one before.
        raster.update(c.change);
        EXPECT_EQ(Build(raster), 1) << c.message;
        EXPECT_THAT(err, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "main.zip")) << c.message;
    }
}

// A raster of colours (RGB) is drawn as it is, opaque where it lies.
TEST_F(RasterTilerTest, ColourRasterIsDrawnAsItIs) {
    std::vector<std::uint8_t> bands;
    for (const std::uint8_t value : {10, 20, 30}) {
        // Bands follow one another whole, 1600 bytes of 10, then of 20, then of 30, rather than
        // being interleaved by pixel.
        bands.insert(bands.end(), side * side, value);
    }
    GdalFiles::WriteGeoTiff(dir / "project/colours.tif", 6677, {west, pixel, 0, north, 0, -pixel}, side, side, bands,
                            -1, 3);
    ASSERT_EQ(Build({{"source", "colours.tif"}, {"url", "t/{zoom}/{x}/{y}.png"}, {"minZoom", 12}, {"maxZoom", 12},
                     {"alpha", 1}}),
              0)
        << err;
    size_t painted = 0;
    const auto zip = dir / "out" / "main.zip";
    for (const auto& name : EntryNames(zip)) {
        if (!name.starts_with("t/12/")) {
            continue;
        }
        const auto bytes = ReadFile(Extract(zip, name));
        const auto image = platform::ImageCodec::DecodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(image) << name;
        for (size_t i = 0; i < image->rgba.size(); i += 4) {
            // Alpha 0 marks the part of a tile the raster does not reach. Any other pixel must be
            // exactly the source colour at full opacity, so blended edges would fail too.
            if (image->rgba[i + 3] != 0) {
                EXPECT_EQ(std::vector(image->rgba.begin() + i, image->rgba.begin() + i + 4),
                          (std::vector<std::uint8_t>{10, 20, 30, 255}));
                ++painted;
            }
        }
    }
    // A kilometre is about 32 pixels of zoom 12 at 36°N (30.9 m each): some 1,050 pixels over the tiles it meets.
    EXPECT_GT(painted, 950u);
    EXPECT_LT(painted, 1150u);
}

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/support/HazardMapDump.h"
#include "app/support/ScriptedAppTest.h"
#include "platform/engine/ImageCodec.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/LocalTileServer.h"
#include "platform/tilemap/TileMath.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::TileMath;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The map stands above the menu bar, a fifth of the width high.
// The menu bar of a wide window is a fifth of its height high.
constexpr int kMapHeight = kHeight - kHeight / 5;
constexpr int kTilePixels = TileMath::kTileSize;
const glm::dvec2 kStart{139.80, 35.70};
constexpr int kStartZoom = 16;
// The drag pulls the map 200 pixels left and 100 up, so the centre moves as far east and south.
const glm::dvec2 kDragPull{200, 100};

using apptest::ReadFile;

// Start window, next button, top menu, its first entry: the hazard map screen, once the map's tiles are in.
std::string ToTheMap(const std::string& then) {
    return R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
               {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"waitFor": "tiles"}, )" +
           then + R"(, {"quit": true}])";
}

// With --layers 3 (the shelters alone: no area layer whose missing data would be veiled), the menu takes the
// shelters away too, so that no direction line to the nearest one crosses the tiles: only the tiles show. The
// shortcut shows its layers a few frames after the screen starts, which a tile wait that ends at once may not
// reach, so frames pass first: taken away before they show, the shelters would come back after. The tiles are
// awaited again after that: the first wait may end before the just-started map has asked for any.
std::string WithoutShelters(const std::string& then) {
    const std::string box = std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/menuBox_shelters";
    return R"({"frames": 10}, {"click": ")" + box + R"("}, {"frames": 2}, {"click": ")" + box +
           R"(/menuItem_RemovHazardLayer_3"}, {"frames": 2}, {"waitFor": "tiles"}, )" + then;
}

// Where the map shows, read from a scene dump: its centre (longitude, latitude), fractional zoom, credit and status.
struct MapState {
    glm::dvec2 centre{0.0};
    double zoom = 0;
    std::string credit;
    std::string status;
    // The offline note's text while it shows.
    std::optional<std::string> offlineNote;
};

std::string TextOf(const json& object) {
    for (const auto& component : object["components"]) {
        if (component["type"] == "Text") return component["text"];
    }
    return "";
}

MapState ReadMapState(const fs::path& dumpFile) {
    MapState state;
    const json dump = json::parse(ReadFile(dumpFile));
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path == "TileMap") {
            for (const auto& component : object["components"]) {
                if (component["type"] != "TileMap") continue;
                state.centre = {component["position"][0].get<double>(), component["position"][1].get<double>()};
                state.zoom = component["zoom"].get<double>();
            }
            state.status = apptest::MapStatus(object);
        } else if (path == "MapWindow/MapUI/Credit") {
            state.credit = TextOf(object);
        } else if (path == "MapWindow/MapUI/OfflineNote" && object["activeSelf"] == true) {
            state.offlineNote = TextOf(object);
        }
    }
    return state;
}

// The fractional tile point under a window pixel (from the top left) of the map above the menu bar.
glm::dvec2 TileUnder(const MapState& map, glm::dvec2 pixel) {
    const int z = static_cast<int>(std::floor(map.zoom));
    const double scale = std::exp2(map.zoom - z);
    const glm::dvec2 offset = pixel - glm::dvec2(kWidth, kMapHeight) / 2.0;
    return TileMath::LonLatToTile(map.centre, z) + offset / (kTilePixels * scale);
}

// The offline note along the top, the split button at the top right, the loading indicator at the top, the legend
// at the upper left, the viewpoint marker in the middle, the zoom buttons at the lower right, the credit line and
// the menu bar at the bottom cover the map.
bool Covered(int x, int y) {
    const bool marker = std::abs(x - kWidth / 2) < 24 && std::abs(y - kMapHeight / 2) < 24;
    const bool note = x < 450 && y < 18;
    const bool top = (x > 490 || std::abs(x - kWidth / 2) < 24) && y < 48;
    const bool legend = x < 110 && y < 90;
    const bool zoom = x > 550 && y > 150;
    return y >= kMapHeight - 14 || marker || note || top || legend || zoom;
}

// Every sampled pixel that no control covers shows the colour of the tile the map's centre and zoom put there,
// away from the tiles' dark frames. Returns the tiles seen.
std::set<std::pair<int, int>> ExpectTiles(const fs::path& pngFile, const MapState& map) {
    const std::string png = ReadFile(pngFile);
    const auto image =
        platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    std::set<std::pair<int, int>> seen;
    if (!image) {
        ADD_FAILURE() << pngFile << " is no picture";
        return seen;
    }
    EXPECT_EQ(image->width, kWidth);
    const int z = static_cast<int>(std::floor(map.zoom));
    int checked = 0;
    int wrong = 0;
    std::ostringstream report;
    for (int y = 4; y < kHeight; y += 10) {
        for (int x = 4; x < kWidth; x += 10) {
            const glm::dvec2 tile = TileUnder(map, {x + 0.5, y + 0.5});
            const glm::dvec2 inTile = (tile - glm::floor(tile)) * double(kTilePixels);
            if (Covered(x, y) || std::min({inTile.x, inTile.y, kTilePixels - inTile.x, kTilePixels - inTile.y}) < 6) {
                continue;
            }
            const int column = static_cast<int>(std::floor(tile.x));
            const int row = static_cast<int>(std::floor(tile.y));
            const auto want = platform::LocalTileServer::ColorOf(z, column, row);
            const std::uint8_t* got = &image->rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            ++checked;
            seen.insert({column, row});
            if (std::abs(got[0] - want.r) > 3 || std::abs(got[1] - want.g) > 3 || std::abs(got[2] - want.b) > 3) {
                if (++wrong <= 5) {
                    report << " (" << x << ", " << y << "): tile " << z << "/" << column << "/" << row << " wants "
                           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ", got " << int(got[0]) << ","
                           << int(got[1]) << "," << int(got[2]) << ";";
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << pngFile.filename() << " of " << checked << " pixels:" << report.str();
    EXPECT_GT(checked, 800) << pngFile.filename();
    return seen;
}

// Scripted runs of the real hazardmap on the hazard map screen.
class MapScreenTest : public apptest::ScriptedAppTest {
  protected:
    MapScreenTest() : ScriptedAppTest("map", kWidth, kHeight) {}
};

}  // namespace

TEST_F(MapScreenTest, ShowsTheServedTilesAfterADragAndAZoomAndStartsThereAgain) {
    platform::LocalTileServer server;
    const glm::dvec2 startTile = TileMath::LonLatToTile(kStart, kStartZoom);
    const glm::dvec2 draggedTile = startTile + kDragPull / double(kTilePixels);
    server.ServeAround(kStartZoom, int(startTile.x), int(startTile.y), 3);
    server.ServeAround(kStartZoom + 1, int(draggedTile.x * 2), int(draggedTile.y * 2), 3);
    const std::string location = std::to_string(kStart.x) + "," + std::to_string(kStart.y);

    ASSERT_EQ(Run("--tile-host " + server.Host() + " --layers 3 --location " + location + " --zoom 16",
                  ToTheMap(WithoutShelters(R"({"screenshot": "start.png"}, {"dump": "start.json"},
                  {"drag": [[500, 160], [300, 60]], "seconds": 0.3}, {"waitFor": "tiles"},
                  {"screenshot": "dragged.png"}, {"dump": "dragged.json"},
                  {"click": "MapWindow/MapUI/ZoomInButton"}, {"waitFor": "tiles"},
                  {"screenshot": "zoomed.png"}, {"dump": "zoomed.json"})"))),
              0)
        << Err();
    EXPECT_TRUE(LogLines("warning").empty()) << ReadFile(dir / "log.txt");
    EXPECT_TRUE(LogLines("error").empty()) << ReadFile(dir / "log.txt");

    const MapState start = ReadMapState(dir / "start.json");
    EXPECT_NEAR(start.centre.x, kStart.x, 1e-5);
    EXPECT_NEAR(start.centre.y, kStart.y, 1e-5);
    EXPECT_EQ(start.zoom, 16);
    EXPECT_EQ(start.credit, "Source: GSI Tiles (Geospatial Information Authority of Japan)");
    EXPECT_EQ(start.status, "139.80000, 35.70000 / 16");
    const auto startTiles = ExpectTiles(dir / "start.png", start);
    EXPECT_GE(startTiles.size(), 3u);

    // The map followed the pointer: its centre lies the drag's pixels away, within the status's float rounding.
    const MapState dragged = ReadMapState(dir / "dragged.json");
    const glm::dvec2 moved = (TileMath::LonLatToTile(dragged.centre, kStartZoom) - startTile) * double(kTilePixels);
    EXPECT_NEAR(moved.x, kDragPull.x, 1.0);
    EXPECT_NEAR(moved.y, kDragPull.y, 1.0);
    const auto draggedTiles = ExpectTiles(dir / "dragged.png", dragged);
    EXPECT_NE(draggedTiles, startTiles) << "the drag brought other tiles into view";

    const MapState zoomed = ReadMapState(dir / "zoomed.json");
    EXPECT_EQ(zoomed.zoom, 17);
    EXPECT_EQ(zoomed.centre, dragged.centre) << "zooming keeps the centre";
    EXPECT_TRUE(zoomed.status.ends_with(" / 17")) << zoomed.status;
    EXPECT_GE(ExpectTiles(dir / "zoomed.png", zoomed).size(), 4u);
    EXPECT_EQ(server.RequestCount(kStartZoom + 1, int(draggedTile.x * 2), int(draggedTile.y * 2)), 1);

    // The next run starts where this one ended: the status saved the map's location and zoom.
    ASSERT_EQ(Run("--tile-host " + server.Host() + " --layers 3", ToTheMap(R"({"dump": "again.json"})")), 0) << Err();
    const MapState again = ReadMapState(dir / "again.json");
    EXPECT_NEAR(again.centre.x, zoomed.centre.x, 1e-5);
    EXPECT_NEAR(again.centre.y, zoomed.centre.y, 1e-5);
    EXPECT_EQ(again.zoom, 17);
}

TEST_F(MapScreenTest, AnUnreachableTileHostLeavesACalmEmptyMap) {
    // Away from the sample's flood zones, so nothing is drawn on the map's paper there.
    ASSERT_EQ(Run("--tile-host http://127.0.0.1:9 --zoom 15 --location 139.80,35.70 --layers 3",
                  ToTheMap(R"({"frames": 90}, {"drag": [[400, 200], [200, 100]]}, {"waitFor": "tiles"},
                  {"frames": 90}, {"screenshot": "empty.png"}, {"dump": "empty.json"})")),
              0)
        << Err();
    EXPECT_TRUE(LogLines("error").empty()) << ReadFile(dir / "log.txt");
    const auto warnings = LogLines("warning");
    ASSERT_EQ(warnings.size(), 1u) << ReadFile(dir / "log.txt");
    EXPECT_NE(warnings[0].find("Map tiles cannot be loaded"), std::string::npos) << warnings[0];

    const MapState map = ReadMapState(dir / "empty.json");
    EXPECT_EQ(map.zoom, 15);
    EXPECT_FALSE(map.credit.empty());
    const std::string png = ReadFile(dir / "empty.png");
    const auto image =
        platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(image.has_value());
    // The map's paper, with nothing drawn on it.
    const std::uint8_t* pixel = &image->rgba[(static_cast<std::size_t>(150) * kWidth + 200) * 4];
    EXPECT_NEAR(pixel[0], 237, 2);
    EXPECT_NEAR(pixel[1], 237, 2);
    EXPECT_NEAR(pixel[2], 232, 2);
}

TEST_F(MapScreenTest, WaitingForTilesFailsWhereNoMapShows) {
    EXPECT_EQ(Run("", R"([{"frames": 2}, {"waitFor": "tiles"}, {"screenshot": "never.png"}])"), 1);
    EXPECT_NE(Err().find("hazardmap: script step 2 (waitFor): no map shows"), std::string::npos) << Err();
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

TEST_F(MapScreenTest, TheStoredMapShowsWhenTheTileHostIsUnreachable) {
    platform::LocalTileServer server;
    for (int zoom = 15; zoom <= 17; ++zoom) {
        const glm::dvec2 tile = TileMath::LonLatToTile(kStart, zoom);
        server.ServeAround(zoom, int(tile.x), int(tile.y), 3);
    }
    const std::string start = "--location " + std::to_string(kStart.x) + "," + std::to_string(kStart.y) + " --zoom 16";
    ASSERT_EQ(Run("--tile-host " + server.Host() + " " + start, ToTheMap(R"({"cacheDownload": 2})")), 0) << Err();
    EXPECT_TRUE(fs::exists(dir / "data" / "tileMapCache" / "16"));

    ASSERT_EQ(Run("--tile-host http://127.0.0.1:9 --layers 3 " + start,
                  ToTheMap(WithoutShelters(R"({"screenshot": "offline.png"}, {"dump": "offline.json"},
                  {"drag": [[600, 100], [40, 100]]}, {"waitFor": "tiles"}, {"frames": 2}, {"dump": "beyond.json"})"))),
              0)
        << Err();
    const MapState offline = ReadMapState(dir / "offline.json");
    EXPECT_EQ(offline.zoom, 16);
    EXPECT_GE(ExpectTiles(dir / "offline.png", offline).size(), 3u) << "the cached tiles show at the centre";
    EXPECT_FALSE(offline.offlineNote.has_value()) << "every tile shown came from the cache, none failed";
    // Beyond the stored area the tiles fail: the map says it shows what is stored.
    EXPECT_EQ(ReadMapState(dir / "beyond.json").offlineNote, "offline: showing stored map");
}

// The flood layer screen against a layer server holding the sample's layer 101: the right password installs and
// shows it; a wrong one installs nothing and the step fails on the screen's alert.
TEST_F(MapScreenTest, TheFloodLayerScreenDownloadsAndShowsALayerFromTheLayerServer) {
    platform::LocalHttpServer layers;
    for (const char* name : {"101.zip", "101.zip.sha256"}) {
        layers.Serve(std::string("/db/") + name, ReadFile(fs::path(HAZARDMAP_LAYER_PACKAGES) / name));
    }
    layers.RequireAuthorization("Basic cmVzaWRlbnQ6cGxhaW4=");  // resident:plain
    const std::string args = "--tile-host http://127.0.0.1:9 --layer-server " + layers.Url() + " --layer-user resident";

    setenv("HAZARDMAP_LAYER_PASSWORD", "wrong", 1);
    EXPECT_EQ(Run(args, ToTheMap(R"({"floodLayer": 101})")), 1);
    EXPECT_NE(Err().find("script step 6 (floodLayer): the flood layer download failed"), std::string::npos) << Err();
    EXPECT_FALSE(fs::exists(dir / "data/db/101"));

    setenv("HAZARDMAP_LAYER_PASSWORD", "plain", 1);
    EXPECT_EQ(Run(args, ToTheMap(R"({"floodLayer": 101}, {"frames": 10}, {"dump": "layer.json"})")), 0) << Err();
    unsetenv("HAZARDMAP_LAYER_PASSWORD");
    EXPECT_TRUE(fs::is_regular_file(dir / "data/db/101/101.db"));
    // The layer's first depth class is drawn on the map, and the screen has closed.
    const auto dump = nlohmann::json::parse(ReadFile(dir / "layer.json"));
    std::map<std::string, bool> active;
    for (const auto& object : dump["objects"]) {
        active[object["path"].get<std::string>()] = object["activeInHierarchy"].get<bool>();
    }
    EXPECT_TRUE(active["TileMap/HazardAreaContainer/areaGrp/101_0"]);
    EXPECT_FALSE(active[std::string(apptest::kOverlay) + "/PopUps/Dialog/SelectFloodLayerView"]);
    for (const auto& line : LogLines("info")) {
        EXPECT_EQ(line.find("plain"), std::string::npos) << line;
    }
}

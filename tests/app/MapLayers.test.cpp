#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <iterator>
#include <map>
#include <optional>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "app/support/HazardMapDump.h"
#include "hazard_data/HazardDataConnection.h"
#include "platform/engine/ImageCodec.h"
#include "platform/tilemap/TileMath.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The map and the camera view stand above the menu bar, a fifth of the width high.
// The menu bar of a wide window is a fifth of its height high.
constexpr int kViewHeight = kHeight - kHeight / 5;
constexpr const char* kAreaGroup = "TileMap/HazardAreaContainer/areaGrp/";
constexpr const char* kIconGroup = "MapWindow/HazardIconCanvas/HazardIconContainer/iconGrp/";
const std::string kNamePanel = std::string(apptest::kWindowArea) + "/IconNamePanelArea/IconNamePanel";
const std::string kLegend = std::string(apptest::kWindowArea) + "/HazardLegend";
constexpr const char* kCredit = "MapWindow/MapUI/Credit";
// Inside the sample's shallowest flood zone only, and outside every zone.
const glm::dvec2 kShallowFlood{139.870, 35.745};
const glm::dvec2 kNoFlood{139.825, 35.743};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const json* Component(const json& object, const std::string& type) {
    for (const auto& component : object["components"]) {
        if (component["type"] == type) return &component;
    }
    return nullptr;
}

// The active objects of a scene dump, by path.
std::map<std::string, json> ActiveObjects(const fs::path& dumpFile) {
    std::map<std::string, json> active;
    const json dump = json::parse(ReadFile(dumpFile));
    for (const auto& object : dump["objects"]) {
        if (object["activeInHierarchy"]) active[object["path"].get<std::string>()] = object;
    }
    return active;
}

// "category object/mesh name" -> vertex count of every drawn area mesh.
std::map<std::string, int> AreaMeshes(const std::map<std::string, json>& objects) {
    std::map<std::string, int> meshes;
    for (const auto& [path, object] : objects) {
        const json* filter = Component(object, "MeshFilter");
        if (path.rfind(kAreaGroup, 0) == 0 && filter != nullptr) {
            meshes[path.substr(std::string(kAreaGroup).size())] = (*filter)["vertexCount"].get<int>();
        }
    }
    return meshes;
}

std::set<std::string> Icons(const std::map<std::string, json>& objects) {
    std::set<std::string> icons;
    for (const auto& [path, object] : objects) {
        const std::string name = path.substr(std::string(kIconGroup).size() * (path.rfind(kIconGroup, 0) == 0));
        if (path.rfind(kIconGroup, 0) == 0 && name.find('/') == std::string::npos) icons.insert(name);
    }
    return icons;
}

std::string TextOf(const std::map<std::string, json>& objects, const std::string& path) {
    const auto found = objects.find(path);
    const json* text = found != objects.end() ? Component(found->second, "Text") : nullptr;
    return text != nullptr ? (*text)["text"].get<std::string>() : "<no text at " + path + ">";
}

// The window pixel (from the top left) of a place, for the map above the menu bar at its dumped centre and zoom.
glm::ivec2 PixelOf(const std::map<std::string, json>& objects, glm::dvec2 lonLat) {
    const json& map = *Component(objects.at("TileMap"), "TileMap");
    const glm::dvec2 centre{map["position"][0].get<double>(), map["position"][1].get<double>()};
    const double zoom = map["zoom"].get<double>();
    const int z = static_cast<int>(std::floor(zoom));
    const glm::dvec2 offset =
        (platform::TileMath::LonLatToTile(lonLat, z) - platform::TileMath::LonLatToTile(centre, z)) *
        double(platform::TileMath::kTileSize) * std::exp2(zoom - z);
    return glm::ivec2(glm::round(glm::dvec2(kWidth, kViewHeight) / 2.0 + offset));
}

// Scripted runs of the real hazardmap showing hazard layers on the map; needs an X display.
class MapLayersTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        dir = fs::temp_directory_path() /
              ("hazardmap-layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // No tile service answers, so the map stays empty and only the hazard layers draw on it.
    int Run(const std::string& args, const std::string& then) {
        std::ofstream(dir / "script.json") << R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"},
            {"frames": 2}, {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240}, )" +
                                                  then + R"(, {"quit": true}])";
        const std::string command = "cd '" + dir.string() + "' && '" HAZARDMAP_APP "' --headless --size " + size +
                                    " --lang English --data-dir data --tile-host http://127.0.0.1:9 " + args +
                                    " --script script.json > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }

    std::array<int, 3> PixelAt(const fs::path& pngFile, glm::ivec2 at) const {
        const std::string png = ReadFile(pngFile);
        const auto image =
            platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        if (!image || at.x < 0 || at.y < 0 || at.x >= image->width || at.y >= image->height) {
            ADD_FAILURE() << pngFile << " has no pixel (" << at.x << ", " << at.y << ")";
            return {};
        }
        const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(at.y) * image->width + at.x) * 4];
        return {p[0], p[1], p[2]};
    }
};

void ExpectColour(std::array<int, 3> got, std::array<int, 3> want, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i], want[i], 6) << what << ": channel " << i;
    }
}

}  // namespace

TEST_F(MapLayersTest, ShowsTheSampleFloodZonesAndSheltersWithTheNearestSelectedAndRebuildsThemAfterADrag) {
    ASSERT_EQ(Run("--layers 1,3", R"({"screenshot": "start.png"}, {"dump": "start.json"},
                  {"drag": [[320, 240], [220, 240]], "seconds": 0.3}, {"frames": 240}, {"dump": "dragged.json"})"),
              0)
        << Err();
    const auto start = ActiveObjects(dir / "start.json");

    // Four depth classes, each a mesh of its own, numbered across the layer.
    const auto meshes = AreaMeshes(start);
    std::set<std::string> categories;
    std::set<std::string> meshNames;
    for (const auto& [path, vertices] : meshes) {
        EXPECT_GT(vertices, 0) << path;
        categories.insert(path.substr(0, path.find('/')));
        meshNames.insert(path.substr(path.find('/') + 1));
    }
    EXPECT_EQ(categories.size(), 4u);
    for (const auto& category : categories) EXPECT_EQ(category.rfind("1_", 0), 0u) << category;
    EXPECT_EQ(meshNames, (std::set<std::string>{"mesh_1", "mesh_2", "mesh_3", "mesh_4"}));

    // All six shelters are far enough apart to be drawn at the start zoom.
    EXPECT_EQ(Icons(start).size(), 6u);

    // Shelter A is the nearest to the start location, about 520 m away.
    EXPECT_EQ(TextOf(start, kNamePanel + "/Background/Name"), "Sample Shelter A (sample data)");
    const std::string distance = TextOf(start, kNamePanel + "/Background/Distance");
    std::smatch metres;
    ASSERT_TRUE(std::regex_match(distance, metres, std::regex("(\\d+) m"))) << distance;
    EXPECT_NEAR(std::stoi(metres[1]), 520, 30);
    EXPECT_TRUE(start.contains("TileMap/LineSegmentToSelectedIcon/Line"));

    // The flood layer's legend, in its proportions.
    ASSERT_TRUE(start.contains(kLegend));
    const json* legend = Component(start.at(kLegend), "RawImage");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE((*legend)["enabled"].get<bool>());
    EXPECT_FALSE((*legend)["texture"].is_null());

    // The shallow zone's colour F7F5A9 at 80 % over the empty map's paper; the paper outside the zones.
    const std::string shot = (dir / "start.png").string();
    ExpectColour(PixelAt(shot, PixelOf(start, kShallowFlood)), {245, 243, 182}, "shallow flood zone");
    ExpectColour(PixelAt(shot, PixelOf(start, kNoFlood)), {237, 237, 232}, "outside the zones");

    // Letting go of the map rebuilt the areas for the moved map: shown again, 100 pixels further west.
    const auto dragged = ActiveObjects(dir / "dragged.json");
    const auto draggedMeshes = AreaMeshes(dragged);
    ASSERT_EQ(draggedMeshes.size(), meshes.size());
    for (const auto& [path, object] : dragged) {
        if (path.rfind(kAreaGroup, 0) != 0 || Component(object, "MeshFilter") == nullptr) continue;
        const double before = (*Component(start.at(path), "MeshFilter"))["boundsCenter"][0].get<double>();
        const double after = (*Component(object, "MeshFilter"))["boundsCenter"][0].get<double>();
        EXPECT_NEAR(after - before, 100.0, 2.0) << path;
    }
    EXPECT_EQ(Icons(dragged).size(), 6u);
}

// The flood entry's menu starts with the flood depths and the shelters; its shelter item takes the shelters away.
TEST_F(MapLayersTest, TheMenuChoosesTheLayersAndItsShelterItemTakesThemAway) {
    const std::string box = std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/menuBox_shelters";
    ASSERT_EQ(Run("", R"({"dump": "start.json"}, {"click": ")" + box + R"("}, {"frames": 2},
                  {"click": ")" + box + R"(/menuItem_RemovHazardLayer_3"}, {"frames": 60}, {"dump": "off.json"})"),
              0)
        << Err();
    const auto start = ActiveObjects(dir / "start.json");
    EXPECT_EQ(AreaMeshes(start).size(), 4u);
    EXPECT_EQ(Icons(start).size(), 6u);
    EXPECT_TRUE(start.contains(kNamePanel));
    const auto off = ActiveObjects(dir / "off.json");
    EXPECT_EQ(AreaMeshes(off).size(), 4u);
    EXPECT_TRUE(Icons(off).empty());
    EXPECT_FALSE(off.contains(kNamePanel)) << "no shelter is selected any more";
}

// The credit line along the map's bottom and the selected shelter's panel above it: neither covers the other, in
// the smallest window and a common small one.
TEST_F(MapLayersTest, TheCreditLineAndTheNamePanelDoNotOverlapInSmallWindows) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
        size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        ASSERT_EQ(Run("--layers 1,3", R"({"dump": "start.json"})"), 0) << Err();
        const auto objects = ActiveObjects(dir / "start.json");
        ASSERT_TRUE(objects.contains(kCredit));
        ASSERT_TRUE(objects.contains(kNamePanel)) << "a shelter is selected";
        EXPECT_NE(TextOf(objects, kCredit).find("GSI"), std::string::npos) << TextOf(objects, kCredit);
        // x, y, width, height in pixels from the top left.
        const auto rect = [&](const char* path) {
            const json& r = objects.at(path)["screenRect"];
            return std::array<double, 4>{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(),
                                         r[3].get<double>()};
        };
        const auto credit = rect(kCredit);
        const auto panel = rect(kNamePanel.c_str());
        const bool apart = credit[0] >= panel[0] + panel[2] || panel[0] >= credit[0] + credit[2] ||
                           credit[1] >= panel[1] + panel[3] || panel[1] >= credit[1] + credit[3];
        EXPECT_TRUE(apart) << "credit at y " << credit[1] << " height " << credit[3] << ", panel at y " << panel[1]
                           << " height " << panel[3];
        for (const auto& r : {credit, panel}) {
            EXPECT_TRUE(r[0] >= -0.5 && r[1] >= -0.5 && r[0] + r[2] <= width + 0.5 && r[1] + r[3] <= height + 0.5)
                << "on the screen: " << r[0] << ", " << r[1] << ", " << r[2] << ", " << r[3];
        }
    }
}

namespace {

constexpr const char* kARIconGroup = "ARWindow/HazardIconCanvas/HazardIconContainer/iconGrp/";
const glm::dvec2 kStart{139.84734, 35.74321};
// The camera view's square around the user: about a kilometre each way, in degrees.
const glm::dvec2 kARArea{0.011093311, 0.00901272};

struct ShelterInView {
    glm::dvec2 lonLat;
    // East and north of the user, in the camera view's metres.
    glm::dvec2 metres;
};

// The row id of the sample shelter at lonLat in the main database a run unpacked into dataDir: the data tool
// numbers rows in spatial order, not in the order of their file.
int ShelterItemId(const fs::path& dataDir, glm::dvec2 lonLat) {
    const QUVO_Base::HazardDataConnection conn((dataDir / "db" / "main" / "main.db").string());
    const double near = 1e-4;  // about 10 m, well within the space between shelters
    const auto points = conn.GetPoints(3, 3, static_cast<float>(lonLat.x - near), static_cast<float>(lonLat.x + near),
                                       static_cast<float>(lonLat.y - near), static_cast<float>(lonLat.y + near));
    return points.size() == 1 ? points.front().rowid : -1;
}

// The sample shelter nearest to the user within the camera view's square, or none.
std::optional<ShelterInView> NearestShelterInView(glm::dvec2 user) {
    const json shelters = json::parse(ReadFile(std::string(HAZARDMAP_SOURCE_DIR) + "/assets/sample/shelters.geojson"));
    std::optional<ShelterInView> nearest;
    for (const auto& feature : shelters["features"]) {
        const glm::dvec2 at{feature["geometry"]["coordinates"][0].get<double>(),
                            feature["geometry"]["coordinates"][1].get<double>()};
        const glm::dvec2 offset = at - user;
        if (std::abs(offset.x) > kARArea.x / 2 || std::abs(offset.y) > kARArea.y / 2) continue;
        const glm::dvec2 metres = offset / kARArea * 1000.0;
        if (!nearest || glm::length(metres) < glm::length(nearest->metres)) nearest = ShelterInView{at, metres};
    }
    return nearest;
}

// The horizontal centre of the item's icon in the camera view, or none when it shows nowhere on the screen.
std::optional<double> ShownIconCentre(const std::map<std::string, json>& objects, int itemId) {
    const std::regex name(std::string(kARIconGroup) + "icon_\\d+_" + std::to_string(itemId));
    for (const auto& [path, object] : objects) {
        const json& rect = object["screenRect"];
        if (!std::regex_match(path, name) || rect.is_null()) continue;
        const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
        const double y = rect[1].get<double>() + rect[3].get<double>() / 2;
        if (x >= 0 && x < kWidth && y >= 0 && y < kViewHeight) return x;
    }
    return std::nullopt;
}

}  // namespace

TEST_F(MapLayersTest, TheCameraViewShowsTheNearestShelterWhereItStandsAndNotBehindTheUser) {
    const std::optional<ShelterInView> shelter = NearestShelterInView(kStart);
    ASSERT_TRUE(shelter.has_value()) << "no sample shelter within the camera view's square";
    const double bearing = std::atan2(shelter->metres.x, shelter->metres.y) * 180.0 / M_PI;
    const std::string facing = R"({"pose": {"heading": )" + std::to_string(bearing) + R"(}}, {"frames": 30})";
    const std::string away = R"({"pose": {"heading": )" + std::to_string(bearing + 180.0) + R"(}}, {"frames": 30})";
    ASSERT_EQ(Run("--split ar --layers 3 --location 139.84734,35.74321",
                  facing + R"(, {"dump": "facing.json"}, {"screenshot": "facing.png"}, )" + away +
                      R"(, {"dump": "away.json"})"),
              0)
        << Err();

    const auto facingObjects = ActiveObjects(dir / "facing.json");
    EXPECT_FALSE(facingObjects.contains("MapWindow")) << "the map is hidden in the camera-only split";
    EXPECT_TRUE(facingObjects.contains("ARWindow/Ground/Grid/line_1"));
    const int itemId = ShelterItemId(dir / "data", shelter->lonLat);
    const std::optional<double> centre = ShownIconCentre(facingObjects, itemId);
    ASSERT_TRUE(centre.has_value()) << "no shelter icon on the screen";
    EXPECT_NEAR(*centre, kWidth / 2.0, kWidth * 0.05);
    // The icon is drawn there, over the stand-in for the camera picture.
    const auto pixel = PixelAt(dir / "facing.png", {static_cast<int>(*centre), kViewHeight / 2 - 8});
    EXPECT_GT(std::abs(pixel[2] - 84) + std::abs(pixel[0] - 69), 60) << pixel[0] << "," << pixel[1] << "," << pixel[2];

    EXPECT_FALSE(ShownIconCentre(ActiveObjects(dir / "away.json"), itemId).has_value())
        << "the shelter shows behind the user";
}

TEST_F(MapLayersTest, OverAFloodDepthLayerTheCameraViewShowsTheWaterOfTheClassUnderTheUser) {
    ASSERT_EQ(Run("--split ar --layers 1,3 --location 139.84734,35.74321",
                  R"({"dump": "flood.json"}, {"screenshot": "flood.png"})"),
              0)
        << Err();
    const auto objects = ActiveObjects(dir / "flood.json");
    EXPECT_FALSE(objects.contains("ARWindow/Ground/Grid")) << "flood-depth mode hides the grid";
    EXPECT_FALSE(objects.contains("ARWindow/Ground/HazardAreaContainer"));
    EXPECT_FALSE(objects.contains("ARWindow/HazardIconCanvas/HazardIconContainer"));
    EXPECT_TRUE(objects.contains("ARWindow/GyroFloodingDepthTarget/FloodDepthDisplay/WaterLevelBar"));
    EXPECT_TRUE(objects.contains("ARWindow/GyroFloodingDepthTarget/FloodDepthDisplay/HumanSilhouette"));
    ASSERT_TRUE(objects.contains("ARWindow/GyroFloodingDepthTarget/FloodDepthWater"));

    // The panel names the class, and the water stands at that class's depth.
    const std::string text = TextOf(objects, "ARWindow/ARCanvas/FloodDepthInfoPanel/DepthRange");
    const std::string caption = "Expected flood depth\n";
    ASSERT_EQ(text.rfind(caption, 0), 0u) << text;
    const json project = json::parse(ReadFile(std::string(HAZARDMAP_SOURCE_DIR) + "/assets/sample/project.json"));
    std::optional<double> depth;
    for (const auto& category : project["layers"][0]["categories"]) {
        if (category["texts"]["English"] == text.substr(caption.size())) depth = category["depth"].get<double>();
    }
    ASSERT_TRUE(depth.has_value()) << "not a class of the sample flood layer: " << text;
    const json* water = Component(objects.at("ARWindow/GyroFloodingDepthTarget/FloodDepthWater"), "Transform");
    ASSERT_NE(water, nullptr);
    EXPECT_NEAR((*water)["localPosition"][1].get<double>(), *depth, 1e-4);
    EXPECT_EQ(TextOf(objects, "ARWindow/ARCanvas/FloodDepthInfoPanel/HeightFromGround"), "Viewpoint height: +0 m");

    // Above the eye, so the view is under water: its blue tint lies over the whole picture.
    if (*depth > 1.5) {
        for (const glm::ivec2 at : {glm::ivec2(20, kViewHeight / 2 + 24), glm::ivec2(kWidth - 40, 160)}) {
            const auto pixel = PixelAt(dir / "flood.png", at);
            EXPECT_GT(pixel[2], pixel[0] + 30) << at.x << "," << at.y << ": " << pixel[0] << "," << pixel[1] << ","
                                               << pixel[2];
        }
    }
}

TEST_F(MapLayersTest, APositionFixMovesTheCameraViewsLayersAroundTheNewPlace) {
    const std::optional<ShelterInView> shelter = NearestShelterInView(kStart);
    ASSERT_TRUE(shelter.has_value());
    // 100 m south of the shelter, facing north: it stands straight ahead.
    const glm::dvec2 fix = kStart + shelter->metres / 1000.0 * kARArea - glm::dvec2(0.0, kARArea.y / 10);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.ini") << "[General]\nisGpsOn=1\n";
    const std::string gps = "--gps-location " + std::to_string(fix.x) + "," + std::to_string(fix.y);
    ASSERT_EQ(Run("--split ar --layers 3 --location 139.84734,35.74321 " + gps,
                  R"({"wait": 7}, {"frames": 30}, {"dump": "fixed.json"})"),
              0)
        << Err();
    const std::optional<double> centre =
        ShownIconCentre(ActiveObjects(dir / "fixed.json"), ShelterItemId(dir / "data", shelter->lonLat));
    ASSERT_TRUE(centre.has_value()) << "the shelter is not on the screen";
    EXPECT_NEAR(*centre, kWidth / 2.0, kWidth * 0.05);
}

// A walk into the sample's flood zones with positioning on: entering warns with the class, deeper water warns
// again, and walking out and back in within ten minutes does not; the banner stands on the menu bar.
TEST_F(MapLayersTest, WalkingIntoAFloodZoneWarnsOfItsClassOnceAndDeeperWaterAgain) {
    const std::string kBanner = std::string(apptest::kOverlay) + "/ZoneWarningArea/ZoneWarning/Banner";
    const auto go = [](const char* lonLat) { return std::string(R"({"location": [)") + lonLat + "]}, "; };
    const char *outside = "139.876, 35.745", *shallow = "139.870, 35.745", *deeper = "139.864, 35.745";
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.ini") << "[General]\nisGpsOn=1\n";
    // Fixes come every 5 s from the screen's start; the run is 8 s into it when the steps begin.
    ASSERT_EQ(Run("--layers 1 --location 139.870,35.745 --gps-location 139.876,35.745",
                  R"({"dump": "outside.json"}, )" + go(shallow) + R"({"wait": 3}, {"dump": "shallow.json"}, )" +
                      go(deeper) + R"({"wait": 5}, {"dump": "deeper.json"}, )" + go(outside) + R"({"wait": 10}, )" +
                      go(shallow) + R"({"wait": 5}, {"dump": "again.json"})"),
              0)
        << Err();
    EXPECT_FALSE(ActiveObjects(dir / "outside.json").contains(kBanner));
    const std::string title = "Entering a hazard area";
    const auto shallowObjects = ActiveObjects(dir / "shallow.json");
    ASSERT_TRUE(shallowObjects.contains(kBanner));
    EXPECT_EQ(TextOf(shallowObjects, std::string(kBanner) + "/Paper/Title"), title);
    EXPECT_EQ(TextOf(shallowObjects, std::string(kBanner) + "/Paper/Zones"),
              "Flood depth: Below 0.5 m (sample data, not real hazard information)");
    EXPECT_EQ(TextOf(ActiveObjects(dir / "deeper.json"), std::string(kBanner) + "/Paper/Zones"),
              "Flood depth: 0.5 m to 3 m (sample data, not real hazard information)");
    EXPECT_FALSE(ActiveObjects(dir / "again.json").contains(kBanner)) << "the shallow class warned 20 s before";

    // Above every box of the menu bar.
    const json& banner = shallowObjects.at(kBanner)["screenRect"];
    const double bannerBottom = banner[1].get<double>() + banner[3].get<double>();
    int boxes = 0;
    for (const auto& [path, object] : shallowObjects) {
        if (path.rfind(std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/", 0) != 0 || object["screenRect"].is_null()) {
            continue;
        }
        ++boxes;
        EXPECT_LE(bannerBottom, object["screenRect"][1].get<double>()) << path;
    }
    EXPECT_GT(boxes, 0);
    EXPECT_GT(banner[1].get<double>(), kHeight / 2.0) << "in the lower half, not over the split buttons";
}

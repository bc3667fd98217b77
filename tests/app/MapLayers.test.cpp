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
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/ImageCodec.h"
#include "platform/tilemap/TileMath.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr const char* kAreaGroup = "TileMap/HazardAreaContainer/areaGrp/";
constexpr const char* kIconGroup = "MapWindow/HazardIconCanvas/HazardIconContainer/iconGrp/";
constexpr const char* kNamePanel = "HazardMapWindow/Canvas/IconNamePanel";
constexpr const char* kCredit = "MapWindow/MapUI/Credit";
// Inside the sample's shallowest flood zone only, and outside every zone.
const glm::dvec2 kShallowFlood{139.870, 35.745};
const glm::dvec2 kNoFlood{139.810, 35.730};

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

// The window pixel (from the top left) of a place, for a map filling the window at its dumped centre and zoom.
glm::ivec2 PixelOf(const std::map<std::string, json>& objects, glm::dvec2 lonLat) {
    const json& map = *Component(objects.at("TileMap"), "TileMap");
    const glm::dvec2 centre{map["position"][0].get<double>(), map["position"][1].get<double>()};
    const double zoom = map["zoom"].get<double>();
    const int z = static_cast<int>(std::floor(zoom));
    const glm::dvec2 offset =
        (platform::TileMath::LonLatToTile(lonLat, z) - platform::TileMath::LonLatToTile(centre, z)) *
        double(platform::TileMath::kTileSize) * std::exp2(zoom - z);
    return glm::ivec2(glm::round(glm::dvec2(kWidth, kHeight) / 2.0 + offset));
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
    EXPECT_EQ(TextOf(start, kNamePanel + std::string("/Name")), "Sample Shelter A (sample data)");
    const std::string distance = TextOf(start, kNamePanel + std::string("/Distance"));
    std::smatch metres;
    ASSERT_TRUE(std::regex_match(distance, metres, std::regex("(\\d+) m"))) << distance;
    EXPECT_NEAR(std::stoi(metres[1]), 520, 30);
    EXPECT_TRUE(start.contains("TileMap/LineSegmentToSelectedIcon/Line"));

    // The flood layer's legend, in its proportions.
    ASSERT_TRUE(start.contains("HazardMapWindow/Canvas/HazardLegend"));
    const json* legend = Component(start.at("HazardMapWindow/Canvas/HazardLegend"), "RawImage");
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

TEST_F(MapLayersTest, WithoutLayersTheMapShowsNoHazards) {
    ASSERT_EQ(Run("", R"({"dump": "start.json"})"), 0) << Err();
    const auto start = ActiveObjects(dir / "start.json");
    EXPECT_TRUE(AreaMeshes(start).empty());
    EXPECT_TRUE(Icons(start).empty());
    EXPECT_FALSE(start.contains(kNamePanel));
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
        const auto panel = rect(kNamePanel);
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

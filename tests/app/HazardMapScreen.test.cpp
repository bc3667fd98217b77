#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/support/HazardMapDump.h"
#include "app/support/ScriptedAppTest.h"

using nlohmann::json;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The menu bar of a wide window is a fifth of its height high.
constexpr float kBarHeight = 0.2f;
constexpr const char* kAreaGroup = "TileMap/HazardAreaContainer/areaGrp/";
constexpr const char* kIconGroup = "MapWindow/HazardIconCanvas/HazardIconContainer/iconGrp/";
const std::string kBars = std::string(apptest::kOverlay) + "/MenuBoxBar";
const std::string kArea = apptest::kWindowArea;
// Where the receiver of --gps-route stands.
constexpr double kFixLon = 139.83;
constexpr double kFixLat = 35.73;

// The objects of a dump by path.
std::map<std::string, json> Objects(const std::filesystem::path& file) {
    std::map<std::string, json> objects;
    const json dump = json::parse(apptest::ReadFile(file));
    for (const auto& object : dump["objects"]) {
        objects[object["path"].get<std::string>()] = object;
    }
    return objects;
}

bool Active(const std::map<std::string, json>& objects, const std::string& path) {
    const auto found = objects.find(path);
    return found != objects.end() && found->second["activeInHierarchy"].get<bool>();
}

json Field(const std::map<std::string, json>& objects, const std::string& path, const std::string& type,
           const std::string& field) {
    const auto found = objects.find(path);
    const json* component = found != objects.end() ? apptest::ComponentOf(found->second, type) : nullptr;
    return component != nullptr && component->contains(field) ? (*component)[field] : json();
}

// The first parts of the names of the shown area meshes' categories ("4" of "4_2") and the number of shown icons.
std::pair<std::set<std::string>, int> ShownLayers(const std::map<std::string, json>& objects) {
    std::set<std::string> areaLayers;
    int icons = 0;
    for (const auto& [path, object] : objects) {
        if (!object["activeInHierarchy"].get<bool>()) continue;
        if (path.rfind(kAreaGroup, 0) == 0 && apptest::ComponentOf(object, "MeshFilter") != nullptr) {
            const std::string category = path.substr(std::string(kAreaGroup).size());
            areaLayers.insert(category.substr(0, category.find('_')));
        }
        const std::string icon = path.substr(std::string(kIconGroup).size() * (path.rfind(kIconGroup, 0) == 0));
        icons += path.rfind(kIconGroup, 0) == 0 && icon.find('/') == std::string::npos;
    }
    return {areaLayers, icons};
}

// The normalised viewport rectangle [x, y, width, height] of a window's camera (its object's path).
std::vector<float> CameraRect(const std::map<std::string, json>& objects, const std::string& camera) {
    const json rect = Field(objects, camera, "Camera", "rect");
    return rect.is_array() ? rect.get<std::vector<float>>() : std::vector<float>{};
}

void ExpectRect(const std::vector<float>& got, std::vector<float> want, const std::string& what) {
    ASSERT_EQ(got.size(), 4u) << what;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " [" << i << "]";
}

std::string Click(const std::string& path) { return R"({"click": ")" + path + R"("}, {"frames": 2}, )"; }

class HazardMapScreenTest : public apptest::ScriptedAppTest {
  protected:
    HazardMapScreenTest() : ScriptedAppTest("screen", kWidth, kHeight) {}

    int Run(const std::string& steps) {
        std::ofstream(dir / "route.txt") << "0," << kFixLon << "," << kFixLat << "\n";
        return ScriptedAppTest::Run("--tile-host http://127.0.0.1:9 --gps-route route.txt",
                                    R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2}, )" +
                                        steps + R"({"quit": true}])");
    }
};

}  // namespace

// The whole screen as a resident uses it: every top-menu entry opens its own menu bar, the menu chooses the layers,
// the split buttons arrange the views, positioning moves both, the back key leaves; a new run comes back where the
// last one was, in the split mode of a new run.
TEST_F(HazardMapScreenTest, MenusLayersSplitPositioningAndTheBackKey) {
    std::string steps;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        steps += R"({"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton)" + n + R"("}, {"frames": 4},
                    {"dump": "entry)" +
                 n + R"(.json"}, )" + Click(kBars + n + "/Boxes/menuBox_top");
    }
    const std::string layers = kBars + "0/Boxes/menuBox_layers";
    const std::string shelters = kBars + "0/Boxes/menuBox_shelters";
    steps += R"({"dump": "top.json"}, {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 120},
                {"dump": "start.json"}, )" +
             Click(layers) + Click(layers + "/menuItem_ChangeHazardLayerMultiTime_4,5,6") +
             R"({"frames": 90}, {"dump": "time.json"}, )" + Click(kArea + "/SelectTimePanel/time2") +
             R"({"frames": 90}, {"dump": "time2.json"}, )" +
             // The radio group hides its chosen item (all shelters, chosen at the start): another one first.
             Click(shelters) + Click(shelters + "/menuItem_RemovHazardLayer_3") + Click(shelters) +
             Click(shelters + "/menuItem_ChangeIconHazardLayer_3") + R"({"frames": 90}, {"dump": "chosen.json"}, )" +
             Click(kArea + "/btnMapSplit") + R"({"dump": "split.json"}, )" + Click(kArea + "/btnARFull") +
             R"({"dump": "ar.json"}, )" + Click(kArea + "/btnARSplit") + Click(kArea + "/btnMapFull") +
             R"({"dump": "map.json"}, )" + Click(kArea + "/btnMapSplit") + Click(kBars + "0/Boxes/menuBox_gps") +
             R"({"wait": 7}, {"dump": "gps.json"},
                {"key": "Escape"}, {"frames": 2}, {"dump": "back.json"}, {"key": "Escape"}, {"frames": 2}, )";
    ASSERT_EQ(Run(steps), 0) << Err();

    // Each entry shows its own bar and no other; its top button returns to the top menu.
    for (int i = 0; i < 3; ++i) {
        const auto entry = Objects(dir / ("entry" + std::to_string(i) + ".json"));
        for (int bar = 0; bar < 3; ++bar) {
            EXPECT_EQ(Active(entry, kBars + std::to_string(bar)), bar == i) << "entry " << i << ", bar " << bar;
        }
        EXPECT_FALSE(Active(entry, "TopMenuWindow"));
    }
    EXPECT_TRUE(Active(Objects(dir / "top.json"), "TopMenuWindow"));

    // The flood entry starts with the flood depths and the shelters, the nearest one selected.
    const auto start = Objects(dir / "start.json");
    EXPECT_EQ(ShownLayers(start).first, std::set<std::string>{"1"});
    EXPECT_EQ(ShownLayers(start).second, 6);
    EXPECT_EQ(Field(start, kArea + "/IconNamePanelArea/IconNamePanel/Background/Name", "Text", "text"),
              "Sample Shelter A (sample data)");
    EXPECT_FALSE(Field(start, kArea + "/HazardLegend", "RawImage", "texture").is_null());

    // The time item shows the first period's layer alone, with its toggles; the third toggle its own layer.
    const auto time = Objects(dir / "time.json");
    EXPECT_EQ(ShownLayers(time), (std::pair<std::set<std::string>, int>{{"4"}, 0}));
    EXPECT_TRUE(Active(time, kArea + "/SelectTimePanel"));
    EXPECT_FALSE(Active(time, kArea + "/imgDbLoading")) << "the layer is in: the indicator is gone";
    EXPECT_FALSE(Active(time, kArea + "/IconNamePanelArea/IconNamePanel")) << "no shelter shown, none selected";
    EXPECT_EQ(ShownLayers(Objects(dir / "time2.json")).first, std::set<std::string>{"6"});

    // The shelter item adds the icons over the areas, with the legend of the area layer.
    const auto chosen = Objects(dir / "chosen.json");
    EXPECT_EQ(ShownLayers(chosen), (std::pair<std::set<std::string>, int>{{"6"}, 6}));
    EXPECT_FALSE(Active(chosen, kArea + "/SelectTimePanel")) << "a layer item closes the time panel";
    EXPECT_FALSE(Field(chosen, kArea + "/HazardLegend", "RawImage", "texture").is_null());
    EXPECT_EQ(Field(chosen, kArea + "/IconNamePanelArea/IconNamePanel/Background/Name", "Text", "text"),
              "Sample Shelter A (sample data)");

    // The split buttons: both views share the window area, the map in its lower half; each alone fills it.
    const float full = 1.0f - kBarHeight;
    const auto split = Objects(dir / "split.json");
    EXPECT_EQ(Field(split, "WindowSplitController", "WindowSplitController", "splitType"), "Split_AR_Map");
    ExpectRect(CameraRect(split, "ARWindow/Camera"), {0, kBarHeight, 1, full}, "split camera view");
    ExpectRect(CameraRect(split, "MapWindow/MapCamera"), {0, kBarHeight, 1, full / 2}, "split map");
    EXPECT_TRUE(Active(split, "ARWindow") && Active(split, "MapWindow"));
    EXPECT_TRUE(Active(split, kArea + "/btnMapFull") && Active(split, kArea + "/btnARFull"));
    const auto ar = Objects(dir / "ar.json");
    EXPECT_EQ(Field(ar, "WindowSplitController", "WindowSplitController", "splitType"), "Full_AR");
    ExpectRect(CameraRect(ar, "ARWindow/Camera"), {0, kBarHeight, 1, full}, "camera view alone");
    EXPECT_FALSE(Active(ar, "MapWindow"));
    const auto map = Objects(dir / "map.json");
    EXPECT_EQ(Field(map, "WindowSplitController", "WindowSplitController", "splitType"), "Full_Map");
    ExpectRect(CameraRect(map, "MapWindow/MapCamera"), {0, kBarHeight, 1, full}, "map alone");
    EXPECT_FALSE(Active(map, "ARWindow"));
    ExpectRect(CameraRect(map, "OverARMapUIWindow/Camera"), {0, kBarHeight, 1, full}, "overlay");

    // Positioning from the menu: the fix moves the map and the camera view.
    const auto gps = Objects(dir / "gps.json");
    const json centre = Field(gps, "TileMap", "TileMap", "position");
    EXPECT_NEAR(centre[0].get<double>(), kFixLon, 1e-4);
    EXPECT_NEAR(centre[1].get<double>(), kFixLat, 1e-4);
    const json arLocation = Field(gps, "ARWindow", "ARWindow", "location");
    EXPECT_NEAR(arLocation[0].get<double>(), kFixLon, 1e-4);
    EXPECT_NEAR(arLocation[1].get<double>(), kFixLat, 1e-4);
    EXPECT_EQ(Field(gps, kBars + "0/Boxes/menuBox_gps", "MenuBoxController", "isToggleOn"), true);

    // The back key returns to the top menu, where it does nothing more.
    const auto back = Objects(dir / "back.json");
    EXPECT_TRUE(Active(back, "TopMenuWindow"));
    EXPECT_FALSE(Active(back, "OverARMapUIWindow"));
    EXPECT_FALSE(Active(back, "MapWindow"));

    // A new run on the same data folder: the stored place and zoom, the split mode of a new run.
    const double zoom = Field(gps, "TileMap", "TileMap", "zoom").get<double>();
    ASSERT_EQ(Run(R"({"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 4},
                     {"dump": "again.json"}, )"),
              0)
        << Err();
    const auto again = Objects(dir / "again.json");
    EXPECT_EQ(apptest::MapStatus(again.at("TileMap")), apptest::MapStatus(gps.at("TileMap")));
    EXPECT_EQ(Field(again, "TileMap", "TileMap", "zoom").get<double>(), zoom);
    EXPECT_EQ(Field(again, "WindowSplitController", "WindowSplitController", "splitType"), "Full_Map");
}

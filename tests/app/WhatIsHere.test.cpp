#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/support/HazardMapDump.h"
#include "app/support/ScriptedAppTest.h"
#include "platform/engine/ImageCodec.h"

using nlohmann::json;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The map's middle, above the menu bar (a fifth of the height high in a wide window).
constexpr int kMiddle = (kHeight - kHeight / 5) / 2;
const std::string kArea = apptest::kWindowArea;
const std::string kAboutPanel = std::string(apptest::kOverlay) + "/PopUps/Dialog/AboutDataPanel";
constexpr const char* kToTheMap = R"([{"frames": 150}, {"dump": "init.json"}, {"click": "InitWindow/Canvas/NextButton"},
    {"frames": 2}, {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240}, )";

class WhatIsHereTest : public apptest::ScriptedAppTest {
  protected:
    WhatIsHereTest() : ScriptedAppTest("what-is-here", kWidth, kHeight) {}

    // The components of every object of a dump, by path, and whether it is active.
    std::map<std::string, json> Objects(const std::string& file) const {
        std::map<std::string, json> objects;
        const json dump = json::parse(apptest::ReadFile(dir / file));
        for (const auto& object : dump["objects"]) {
            objects[object["path"].get<std::string>()] = object;
        }
        return objects;
    }

    static json Component(const json& object, const std::string& type) {
        if (!object.is_object()) {
            ADD_FAILURE() << "no such object";
            return json::object();
        }
        for (const auto& component : object["components"]) {
            if (component["type"] == type) return component;
        }
        ADD_FAILURE() << object["path"] << " has no " << type;
        return {};
    }

    // The darkest and brightest grey level along a row of pixels.
    std::pair<int, int> GreyRange(const std::string& file, int y, int x0, int x1) const {
        const std::string png = apptest::ReadFile(dir / file);
        const auto image =
            platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        EXPECT_TRUE(image.has_value()) << file;
        int low = 255, high = 0;
        for (int x = x0; image && x < x1; ++x) {
            const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * image->width + x) * 4];
            const int grey = (p[0] + p[1] + p[2]) / 3;
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
        return {low, high};
    }
};

}  // namespace

// At zoom 13 a wide window shows more than the capped query box loads. After a short drag the centre still lies in
// the sample flood zone: the readout names its class, the zoom hint shows, the veil's stripes cover the far side of
// the window and leave the loaded centre alone, which they covered while the layers were hidden for the drag.
TEST_F(WhatIsHereTest, AfterADragAtZoom13TheVeilLiesOutsideTheLoadedPartAndTheReadoutNamesTheClass) {
    ASSERT_EQ(Run("--layers 1,3 --zoom 13 --tile-host http://127.0.0.1:9",
                  std::string(kToTheMap) + R"({"drag": [[640, 232], [610, 222]], "seconds": 0.3},
                  {"screenshot": "released.png"}, {"frames": 240},
                  {"screenshot": "dragged.png"}, {"dump": "dragged.json"}, {"quit": true}])"),
              0)
        << Err();
    auto objects = Objects("dragged.json");
    const std::string readout =
        Component(objects[kArea + "/MapPart/HazardReadout/Text"], "Text")["text"].get<std::string>();
    EXPECT_TRUE(readout.starts_with("Flood depth: ") && readout.ends_with("(sample data, not real hazard information)"))
        << readout;
    EXPECT_TRUE(objects[kArea + "/MapPart/ZoomInHint"]["activeInHierarchy"].get<bool>());

    const json veiled = Component(objects["TileMap/HazardDataVeil"], "HazardDataVeil")["veiledRects"];
    ASSERT_FALSE(veiled.empty());
    // The map's centre, which no veiled rectangle holds.
    const std::string status = apptest::MapStatus(objects["TileMap"]);
    const double lon = std::stod(status), lat = std::stod(status.substr(status.find(", ") + 2));
    for (const auto& rect : veiled) {
        const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        EXPECT_FALSE(lon >= x && lon <= x + w && lat >= y && lat <= y + h) << rect << " holds the centre " << status;
    }
    // The right edge of the window is veiled: stripes make its pixels alternate; the deepest class at the centre is
    // one flat colour.
    const auto [veilLow, veilHigh] = GreyRange("dragged.png", 300, 1200, 1240);
    EXPECT_GT(veilHigh - veilLow, 25) << veilLow << " to " << veilHigh;
    const auto [centreLow, centreHigh] = GreyRange("dragged.png", kMiddle + 20, 618, 644);
    EXPECT_LT(centreHigh - centreLow, 8) << centreLow << " to " << centreHigh;
    // Just let go, the layers are hidden until they are built for the new view: the centre is veiled meanwhile.
    const auto [hiddenLow, hiddenHigh] = GreyRange("released.png", kMiddle + 20, 618, 644);
    EXPECT_GT(hiddenHigh - hiddenLow, 25) << hiddenLow << " to " << hiddenHigh;
}

// With positioning on, both readouts answer for the user's place: no data east of the flood layer at the first fix, the
// class of the zone the next fix walks into.
TEST_F(WhatIsHereTest, WithPositioningOnTheCameraViewReadsOutTheUsersPlaceAsTheMapDoes) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.ini") << "[General]\nisGpsOn=1\n";
    // Fixes come every 5 s from the screen's start; the run is 8 s into it when the steps begin.
    ASSERT_EQ(
        Run("--split ar-map --camera synthetic --layers 1 --tile-host http://127.0.0.1:9 "
            "--location 139.870,35.745 --gps-location 139.876,35.745",
            std::string(kToTheMap) +
                R"({"dump": "outside.json"}, {"location": [139.870, 35.745]}, {"wait": 5}, {"dump": "inside.json"},
                  {"quit": true}])"),
        0)
        << Err();
    const std::string camera = "ARWindow/ARCanvas/HazardReadout/Text";
    for (const auto& [file, answer] :
         {std::pair<std::string, std::string>{"outside.json", "Flood depth: no data here"},
          {"inside.json", "Flood depth: Below 0.5 m (sample data, not real hazard information)"}}) {
        auto objects = Objects(file);
        EXPECT_EQ(Component(objects[camera], "Text")["text"], answer) << file;
        EXPECT_EQ(Component(objects[kArea + "/MapPart/HazardReadout/Text"], "Text")["text"], answer) << file;
    }
}

// The start window gives the main database's newest date; the button under the legend lists each shown layer's
// source, date and version as the data tool wrote them. Its close button closes the list, and so does leaving the
// screen: it does not come back with the screen.
TEST_F(WhatIsHereTest, TheDataDateOnTheStartWindowAndAboutThisDataFromTheLegend) {
    const std::string openAbout = R"({"click": ")" + kArea + R"(/HazardLegend/AboutDataButton"}, {"frames": 3}, )";
    ASSERT_EQ(Run("--layers 1,3 --tile-host http://127.0.0.1:9",
                  std::string(kToTheMap) + openAbout + R"({"dump": "about.json"}, {"click": ")" + kAboutPanel +
                      R"(/Paper/CloseButton"}, {"frames": 3}, {"dump": "closed.json"}, )" + openAbout +
                      R"({"click": ")" + apptest::kOverlay + R"(/MenuBoxBar0/Boxes/menuBox_top"}, {"frames": 5},
                  {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240}, {"dump": "again.json"},
                  {"quit": true}])"),
              0)
        << Err();
    auto init = Objects("init.json");
    EXPECT_EQ(Component(init["InitWindow/Canvas/NextButton/DataDate"], "Text")["text"], "Hazard data as of 2024-06-30");

    auto about = Objects("about.json");
    ASSERT_TRUE(about[kAboutPanel]["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Component(about[kAboutPanel + "/Paper/Body"], "Text")["text"],
              "Layer 1\nSource: Sample flood depths drawn for this app, not real hazard information\n"
              "Date: 2024-03-31\nVersion: 1\n\n"
              "Layer 3\nSource: Sample evacuation shelters, drawn for this app, not real hazard information\n"
              "Date: 2024-03-31\nVersion: 1");
    EXPECT_FALSE(Objects("closed.json")[kAboutPanel]["activeInHierarchy"].get<bool>());
    auto again = Objects("again.json");
    ASSERT_TRUE(again[kArea + "/HazardLegend/AboutDataButton"]["activeInHierarchy"].get<bool>())
        << "back on the screen";
    EXPECT_FALSE(again[kAboutPanel]["activeSelf"].get<bool>());
}

// A language change on the screen words at once what the screen says on its own: both readouts, the open list of
// what the data are, the zone warning, what the offline map download would fetch.
TEST_F(WhatIsHereTest, TheScreensOwnTextsFollowALanguageChangeAtOnce) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.ini") << "[General]\nisGpsOn=1\n";
    const std::string tools = std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/menuBox_tools";
    ASSERT_EQ(Run("--split ar-map --camera synthetic --layers 1,3 --tile-host http://127.0.0.1:9 "
                  "--location 139.870,35.745 --gps-location 139.870,35.745",
                  // The tools group unfolds where the list of what the data are stands: it goes first.
                  std::string(kToTheMap) + R"({"click": ")" + tools + R"("}, {"frames": 5}, {"click": ")" + tools +
                      R"(/menuItem_DownloadCacheMap"}, {"frames": 30}, {"click": ")" + kArea +
                      R"(/HazardLegend/AboutDataButton"}, {"frames": 3}, {"dump": "english.json"},
                  {"language": "Japanese"}, {"frames": 1}, {"dump": "japanese.json"}, {"quit": true}])"),
              0)
        << Err();
    struct Case {
        std::string path;
        std::string english;
        std::string japanese;
    };
    const Case cases[] = {
        {kArea + "/MapPart/HazardReadout/Text", "Flood depth: Below 0.5 m", "浸水深: 0.5m未満"},
        {"ARWindow/ARCanvas/HazardReadout/Text", "Flood depth: Below 0.5 m", "浸水深: 0.5m未満"},
        {kAboutPanel + "/Paper/Body", "Layer 1\nSource: ", "レイヤー 1\n出典："},
        {std::string(apptest::kOverlay) + "/ZoneWarningArea/ZoneWarning/Banner/Paper/Zones", "Flood depth: Below 0.5 m",
         "浸水深：0.5m未満"},
        {std::string(apptest::kOverlay) + "/PopUps/Dialog/TileMapCacheDownloadView/Body/Estimate",
         "83 tiles (0 saved already)", "83枚（保存済み0枚）"},
    };
    auto english = Objects("english.json");
    auto japanese = Objects("japanese.json");
    for (const auto& c : cases) {
        ASSERT_TRUE(japanese[c.path]["activeInHierarchy"].get<bool>()) << c.path;
        const std::string before = Component(english[c.path], "Text")["text"];
        const std::string after = Component(japanese[c.path], "Text")["text"];
        EXPECT_TRUE(before.starts_with(c.english)) << c.path << ": " << before;
        EXPECT_TRUE(after.starts_with(c.japanese)) << c.path << ": " << after;
    }
}

namespace {

struct LayoutCase {
    int width;
    int height;
    const char* split;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.width << "x" << layout.height << " --split " << layout.split;
}

using ScreenRect = std::array<double, 4>;  // x, y from the top, width, height in window pixels

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// The readouts and the zoom hint, in a wide and a tall window, with the map alone and split with the camera view.
class WhatIsHereLayoutTest : public apptest::ScriptedAppTest, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    WhatIsHereLayoutTest() : ScriptedAppTest("what-is-here-layout", GetParam().width, GetParam().height) {}

    // The screen rectangles of the dump's active objects, by path.
    std::map<std::string, ScreenRect> Rects(const std::string& file) const {
        std::map<std::string, ScreenRect> rects;
        const json dump = json::parse(apptest::ReadFile(dir / file));
        for (const auto& object : dump["objects"]) {
            if (object["activeInHierarchy"].get<bool>() && object["screenRect"].is_array()) {
                rects[object["path"].get<std::string>()] = object["screenRect"].get<ScreenRect>();
            }
        }
        return rects;
    }

    std::string Text(const std::string& file, const std::string& path) const {
        const json dump = json::parse(apptest::ReadFile(dir / file));
        for (const auto& object : dump["objects"]) {
            if (object["path"] == path) {
                if (const json* text = apptest::ComponentOf(object, "Text")) return (*text)["text"];
            }
        }
        return "<no text at " + path + ">";
    }
};

const std::string kMapReadout = kArea + "/MapPart/HazardReadout";
const std::string kZoomHint = kArea + "/MapPart/ZoomInHint";
const std::string kCameraReadout = "ARWindow/ARCanvas/HazardReadout";
const std::string kNamePanel = kArea + "/IconNamePanelArea/IconNamePanel/Background";
const std::string kNearbyButton = kNamePanel + "/NearbyButton";
const std::string kNearbyList = std::string(apptest::kOverlay) + "/PopUps/Dialog/NearbyFacilitiesPanel";

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[0] + inner[2] <= outer[0] + outer[2] &&
           inner[1] + inner[3] <= outer[1] + outer[3];
}

}  // namespace

// Neither readout nor the zoom hint covers the map's centre with the user's marker, the other panels and buttons of
// the screen, or each other; the camera view reads out the same answers as the map, also with the camera view alone.
// No panel or button covers another or the menu bar either, in a wide window, whose views are low, nor in the split
// of a tall or square one, whose facility panel stands below the camera view's flood-depth panel; the bar's boxes
// fit in the bar.
TEST_P(WhatIsHereLayoutTest, TheReadoutsAndTheHintCoverNothingElse) {
    const std::string mode = GetParam().split;
    const bool split = mode == "ar-map";
    ASSERT_EQ(Run("--layers 1,3 --camera synthetic --tile-host http://127.0.0.1:9 --split " + mode,
                  std::string(kToTheMap) + R"({"dump": "screen.json"}, {"click": ")" + kNearbyButton +
                      R"("}, {"frames": 3}, {"dump": "list.json"}, {"click": ")" + kNearbyList +
                      R"(/Paper/Row1"}, {"frames": 3}, {"dump": "chosen.json"}, )" +
                      (split ? R"({"click": ")" + kArea + R"(/btnARFull"}, {"frames": 30}, {"dump": "camera.json"}, )"
                             : std::string()) +
                      R"({"quit": true}])"),
              0)
        << Err();
    auto rects = Rects("screen.json");
    std::vector<std::string> ours;
    if (mode != "ar") ours = {kMapReadout, kZoomHint};
    if (mode != "map") ours.push_back(kCameraReadout);
    for (const auto& path : ours) {
        ASSERT_TRUE(rects.contains(path)) << path << " is not shown";
    }
    if (mode != "ar") {
        ASSERT_TRUE(rects.contains(kArea + "/MapPart"));
        // The arrow marking the user stands on the map's centre, about 14 pixels each way.
        const ScreenRect& map = rects[kArea + "/MapPart"];
        rects["the map's centre"] = {map[0] + map[2] / 2 - 14, map[1] + map[3] / 2 - 14, 28, 28};
    }
    const std::vector<std::string> others = {"the map's centre",
                                             kNamePanel,
                                             kNearbyButton,
                                             kArea + "/btnARFull",
                                             kArea + "/btnMapFull",
                                             kArea + "/btnMapSplit",
                                             kArea + "/btnARSplit",
                                             kArea + "/HazardLegend",
                                             kArea + "/HazardLegend/AboutDataButton",
                                             "MapWindow/MapUI/ZoomInButton",
                                             "MapWindow/MapUI/ZoomOutButton",
                                             "ARWindow/ARCanvas/FloodDepthInfoPanel",
                                             "ARWindow/ARCanvas/CompassAccuracy/Mark",
                                             std::string(apptest::kOverlay) + "/MenuBarBackground"};
    EXPECT_TRUE(rects.contains(others[1])) << "the facility panel shows";
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (std::size_t j = i + 1; j < ours.size(); ++j) {
            EXPECT_FALSE(Overlap(rects[ours[i]], rects[ours[j]])) << ours[i] << " and " << ours[j];
        }
        for (const auto& other : others) {
            if (rects.contains(other)) {
                EXPECT_FALSE(Overlap(rects[ours[i]], rects[other])) << ours[i] << " covers " << other;
            }
        }
    }
    // The legend holds its own button; the map's centre may lie under the map's panels.
    for (std::size_t i = 1; i < others.size(); ++i) {
        for (std::size_t j = i + 1; j < others.size(); ++j) {
            if (rects.contains(others[i]) && rects.contains(others[j]) && !others[j].starts_with(others[i])) {
                EXPECT_FALSE(Overlap(rects[others[i]], rects[others[j]])) << others[i] << " and " << others[j];
            }
        }
    }

    // The bar's boxes keep their square pictures' shape and stand inside the bar, side by side.
    const std::string bar = std::string(apptest::kOverlay) + "/MenuBarBackground";
    const std::string boxes = std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/";
    std::vector<ScreenRect> shownBoxes;
    for (const auto& [path, rect] : rects) {
        if (path.starts_with(boxes) && path.find('/', boxes.size()) == std::string::npos) shownBoxes.push_back(rect);
    }
    EXPECT_EQ(shownBoxes.size(), 6u);
    for (std::size_t i = 0; i < shownBoxes.size(); ++i) {
        const ScreenRect& box = shownBoxes[i];
        EXPECT_NEAR(box[2], box[3], 1.0) << "box " << i;
        EXPECT_TRUE(box[1] >= rects[bar][1] && box[1] + box[3] <= rects[bar][1] + rects[bar][3]) << "box " << i;
        for (std::size_t j = i + 1; j < shownBoxes.size(); ++j) {
            EXPECT_FALSE(Overlap(box, shownBoxes[j])) << "boxes " << i << " and " << j;
        }
    }

    // The nearby list's button stands in the facility panel beside its texts and info button; its list, in the
    // window area above the menu bar, has room for each of its parts. Its second row, not the facility selected at
    // first, selects its facility.
    ASSERT_TRUE(rects.contains(kNearbyButton));
    EXPECT_TRUE(Inside(rects[kNearbyButton], rects[kNamePanel]));
    for (const char* part : {"/Name", "/Distance", "/InfoButton"}) {
        EXPECT_FALSE(Overlap(rects[kNearbyButton], rects[kNamePanel + part])) << part;
    }
    auto list = Rects("list.json");
    ASSERT_TRUE(list.contains(kNearbyList)) << "the list is open";
    EXPECT_TRUE(Inside(list[kNearbyList], list[kArea]));
    const std::vector<std::string> parts = {"/Paper/Title", "/Paper/From", "/Paper/Row0", "/Paper/Row1",
                                            "/Paper/Row2",  "/Paper/Row3", "/Paper/Row4", "/Paper/CloseButton"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_TRUE(list.contains(kNearbyList + parts[i])) << parts[i];
        EXPECT_TRUE(Inside(list[kNearbyList + parts[i]], list[kNearbyList])) << parts[i];
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(list[kNearbyList + parts[i]], list[kNearbyList + parts[j]]))
                << parts[i] << " and " << parts[j];
        }
    }
    const std::string second = Text("list.json", kNearbyList + "/Paper/Row1/Name");
    EXPECT_TRUE(second.starts_with("Sample Shelter ")) << second;
    EXPECT_NE(Text("screen.json", kNamePanel + "/Name"), second);
    EXPECT_FALSE(Rects("chosen.json").contains(kNearbyList));
    EXPECT_EQ(Text("chosen.json", kNamePanel + "/Name"), second);

    const std::string readout = mode == "ar" ? kCameraReadout : kMapReadout;
    const std::string answer = Text("screen.json", readout + "/Text");
    EXPECT_TRUE(answer.starts_with("Flood depth: 5 m to 10 m")) << answer;
    if (split) {
        EXPECT_EQ(Text("screen.json", kCameraReadout + "/Text"), answer);
        // The camera view alone: the map's readout goes with the map, the camera view's stays.
        const auto camera = Rects("camera.json");
        EXPECT_FALSE(camera.contains(kMapReadout));
        EXPECT_TRUE(camera.contains(kCameraReadout));
        EXPECT_EQ(Text("camera.json", kCameraReadout + "/Text"), answer);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WhatIsHereLayoutTest,
                         ::testing::Values(LayoutCase{1280, 720, "map"}, LayoutCase{720, 1280, "map"},
                                           LayoutCase{1280, 720, "ar-map"}, LayoutCase{720, 1280, "ar-map"},
                                           LayoutCase{1000, 1000, "ar-map"}, LayoutCase{1920, 1080, "ar-map"},
                                           LayoutCase{1280, 720, "ar"}, LayoutCase{720, 1280, "ar"}),
                         [](const auto& info) {
                             const std::string split = info.param.split;
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    (split == "map" ? "map" : split == "ar" ? "camera" : "split");
                         });

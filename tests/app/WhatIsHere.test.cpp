#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
// The map's middle, above the menu bar (a fifth of the width high).
constexpr int kMiddle = (kHeight - kWidth / 5) / 2;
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
        Component(objects[kArea + "/HazardReadout/Text"], "Text")["text"].get<std::string>();
    EXPECT_TRUE(readout.starts_with("Flood depth: ") && readout.ends_with("(sample data, not real hazard information)"))
        << readout;
    EXPECT_TRUE(objects[kArea + "/ZoomInHint"]["activeInHierarchy"].get<bool>());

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

// The start window gives the main database's newest date; the button under the legend lists each shown layer's
// source, date and version as the data tool wrote them.
TEST_F(WhatIsHereTest, TheDataDateOnTheStartWindowAndAboutThisDataFromTheLegend) {
    ASSERT_EQ(Run("--layers 1,3 --tile-host http://127.0.0.1:9",
                  std::string(kToTheMap) + R"({"click": ")" + kArea + R"(/HazardLegend/AboutDataButton"}, {"frames": 3},
                  {"dump": "about.json"}, {"click": ")" + kAboutPanel + R"(/Paper/CloseButton"},
                  {"frames": 3}, {"dump": "closed.json"}, {"quit": true}])"),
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
}

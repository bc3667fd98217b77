#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/support/HazardMapDump.h"
#include "platform/engine/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so a dump the app did not write shows
    // up as a JSON parse error in Objects.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scripted run of the real hazardmap on the hazard map screen of the first top-menu entry; needs an X display.
class MenuBarTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        dir = fs::temp_directory_path() / ("hazardmap-menus-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& script) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the app starts.
        std::ofstream(dir / "script.json") << script;
        const std::string command = "cd '" + dir.string() + "' && '" HAZARDMAP_APP
                                    "' --headless --size 640x360 --tile-host http://127.0.0.1:9 --data-dir data"
                                    " --log log.txt --script script.json > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }

    // Every object of a dump, by path.
    nlohmann::json Objects(const std::string& file) const {
        nlohmann::json objects = nlohmann::json::object();
        const auto dump = nlohmann::json::parse(ReadFile(dir / file));
        for (const auto& object : dump["objects"]) {
            // Keyed by path, so of two objects with the same path the later one replaces the
            // earlier.
            objects[object["path"].get<std::string>()] = object;
        }
        return objects;
    }
    static bool Active(const nlohmann::json& objects, const std::string& path) {
        // contains comes first because at throws on an unknown path; an object missing from the
        // dump counts as inactive.
        return objects.contains(path) && objects.at(path)["activeInHierarchy"].get<bool>();
    }
    static nlohmann::json Component(const nlohmann::json& objects, const std::string& path, const std::string& type) {
        for (const auto& component : objects.at(path)["components"]) {
            if (component["type"] == type) return component;
        }
        // JSON null: a field looked up in it is null again, so a missing component fails the
        // comparison instead of throwing. A missing path does throw, in at.
        return nullptr;
    }
    // How many pixels of the rows [top, bottom) differ between two screenshots.
    int Differing(const std::string& a, const std::string& b, int top, int bottom) const {
        const std::string first = ReadFile(dir / a);
        const std::string second = ReadFile(dir / b);
        const auto one = platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size()));
        const auto two = platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(second.data()), second.size()));
        if (!one || !two) {
            ADD_FAILURE() << "no screenshot";
            return 0;
        }
        int differing = 0;
        // Four bytes a pixel, row after row: in a 640 wide picture the rows 330 to 350 are the
        // bytes 844800 up to 896000, or 12800 pixels.
        for (std::size_t at = static_cast<std::size_t>(top) * one->width * 4; at < static_cast<std::size_t>(bottom) * one->width * 4; at += 4) {
            // A pixel counts once when its red or its green differs; blue and alpha are not
            // compared.
            differing += one->rgba[at] != two->rgba[at] || one->rgba[at + 1] != two->rgba[at + 1];
        }
        return differing;
    }
};

const std::string kBar = std::string(apptest::kOverlay) + "/MenuBoxBar0/Boxes/";
const std::string kBars = std::string(apptest::kOverlay) + "/MenuBoxBar";

}  // namespace

TEST_F(MenuBarTest, TheChosenEntrysBarUnfoldsAGroupReportsItsItemAndFollowsALanguageSwitch) {
    const std::string layers = kBar + "menuBox_layers";
    const std::string multiTime = layers + "/menuItem_ChangeHazardLayerMultiTime_4,5,6";
    ASSERT_EQ(Run(R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
        {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 10}, {"dump": "map.json"},
        {"screenshot": "english.png"},
        {"click": ")" + layers + R"("}, {"frames": 2}, {"dump": "open.json"},
        {"click": ")" + multiTime + R"("}, {"frames": 2}, {"dump": "chosen.json"},
        {"language": "Japanese"}, {"frames": 3}, {"dump": "japanese.json"}, {"screenshot": "japanese.png"},
        {"quit": true}])"),
              0)
        << Err();
    const auto map = Objects("map.json");
    EXPECT_TRUE(Active(map, kBars + "0")) << Err();
    EXPECT_FALSE(Active(map, kBars + "1"));
    EXPECT_FALSE(Active(map, kBars + "2"));
    EXPECT_FALSE(Active(map, multiTime));
    EXPECT_FALSE(Active(map, kBars + "0/Background"));
    // At the start the layer group shows its first item's picture.
    EXPECT_EQ(Component(map, layers, "Image")["sprite"], "English/menu/flood_sel.png");

    const auto open = Objects("open.json");
    EXPECT_TRUE(Active(open, multiTime));
    EXPECT_TRUE(Active(open, kBars + "0/Background"));
    EXPECT_EQ(Component(open, layers, "MenuBoxController")["isShowItems"], true);
    EXPECT_EQ(Component(open, multiTime, "MenuBoxItemController")["itemCustomCode"], "4,5,6");

    const auto chosen = Objects("chosen.json");
    EXPECT_FALSE(Active(chosen, multiTime));
    EXPECT_EQ(Component(chosen, layers, "Image")["sprite"], "English/menu/flood_time_sel.png");
    EXPECT_EQ(Component(chosen, layers, "MenuBoxController")["selectedItemIdx"], 1);
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_NE(log.find("info: Select MenuBox:ChangeHazardLayerMultiTime:4,5,6:True"), std::string::npos) << log;

    const auto japanese = Objects("japanese.json");
    EXPECT_EQ(Component(japanese, std::string(apptest::kWindowArea) + "/btnMapSplit/Text", "Text")["text"],
              "カメラと地図");
    EXPECT_EQ(Component(japanese, layers, "Image")["sprite"], "Japanese/menu/flood_time_sel.png");
    EXPECT_EQ(Component(japanese, kBar + "menuBox_top", "Image")["sprite"], "Japanese/menu/top.png");
    // The split button at the top right and the menu bar's captions are drawn anew.
    EXPECT_GT(Differing("english.png", "japanese.png", 10, 42), 300);
    EXPECT_GT(Differing("english.png", "japanese.png", 300, 340), 200);
}

// The information page's item is named after the page's path: a script clicks it by its path with the name's "/"
// escaped, as the dump writes it, and the browser panel opens.
TEST_F(MenuBarTest, AnItemWhoseCustomCodeHoldsASlashIsClickedByItsEscapedPath) {
    const std::string tools = kBar + "menuBox_tools";
    // Written into the script's JSON text, where "\\/" reads "\/".
    const std::string info = tools + R"(/menuItem_ShowBrowser_res\\/{lang}\\/information.html)";
    ASSERT_EQ(Run(R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
        {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 10},
        {"click": ")" + tools + R"("}, {"frames": 2}, {"dump": "open.json"},
        {"click": ")" + info + R"("}, {"frames": 5}, {"dump": "browser.json"}, {"quit": true}])"),
              0)
        << Err();
    const std::string dumped = tools + R"(/menuItem_ShowBrowser_res\/{lang}\/information.html)";
    EXPECT_TRUE(Active(Objects("open.json"), dumped));
    EXPECT_TRUE(Active(Objects("browser.json"), std::string(apptest::kOverlay) + "/PopUps/BrowserView/CloseButton"));
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_NE(log.find("Select MenuBox:ShowBrowser:res/{lang}/information.html"), std::string::npos) << log;
}

/*
 * Tests the whole application from outside, as a child process driven by a JSON script of frames,
 * clicks, keys and dumps. SetUp() writes a default script into a folder of the test's own, Run()
 * starts the application there, and the tests then read the exit code, the dumps, the settings
 * file and the logs it left. A test that needs other steps overwrites flow.json before Run(). Runs
 * within one test share the folder, so a later run replaces the earlier dumps and error text,
 * while a data folder named again carries its settings over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/support/HazardMapDump.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string: a search for expected text then finds
// nothing, and parsing it as JSON throws.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scripted runs of the real hazardmap from the start window to the hazard map screen; needs an X display.
class AppFlowTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        // The test name and process id keep the folders of tests running side by side apart.
        dir = fs::temp_directory_path() /
              ("hazardmap-flow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
        // Start window, next button, top menu, its second entry, hazard map screen.
        std::ofstream(dir / "flow.json") << R"([
            {"frames": 150}, {"dump": "start.json"},
            {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2}, {"dump": "top.json"},
            {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton1"}, {"frames": 2}, {"dump": "map.json"},
            {"screenshot": "map.png"}, {"quit": true}])";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the application's exit code as the shell passes it on, or -1 when the shell itself
    // did not exit normally. The cd makes relative names in args, such as "--data-dir data", land
    // in the test's folder, which TearDown() removes.
    int Run(const std::string& args) {
        // Nothing answers at the tile host: the map screen fetches no tiles from the internet.
        // Runs without --data-dir use a folder of their own, never the user's.
        const std::string command = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() +
                                    "/home' '" HAZARDMAP_APP
                                    "' --headless --size 640x360 --tile-host http://127.0.0.1:9 " +
                                    args + " --script flow.json > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }

    // The active objects of a dump, by path.
    nlohmann::json Objects(const std::string& file) const {
        nlohmann::json active = nlohmann::json::object();
        const auto dump = nlohmann::json::parse(ReadFile(dir / file));
        for (const auto& object : dump["objects"]) {
            // Leaving inactive objects out lets contains() on the result answer whether an object
            // is showing.
            if (object["activeInHierarchy"]) active[object["path"].get<std::string>()] = object;
        }
        return active;
    }
    // Gives the first Text component's text, or an empty string when the object has none. A path
    // that is not active makes at() throw, which fails the test.
    static std::string TextOf(const nlohmann::json& objects, const std::string& path) {
        for (const auto& component : objects.at(path)["components"]) {
            if (component["type"] == "Text") return component["text"];
        }
        return "";
    }
};

}  // namespace

TEST_F(AppFlowTest, StartWindowThenTopMenuThenHazardMapAndTheStatusSurvivesARestart) {
    ASSERT_EQ(Run("--data-dir data --start-location 135.5,34.7"), 0) << Err();
    const auto start = Objects("start.json");
    EXPECT_TRUE(start.contains("InitWindow/Canvas/NextButton")) << "offered once the initialisation has finished\n"
                                                                << Err();
    EXPECT_EQ(TextOf(start, "InitWindow/Canvas/Title"), "Hazard Map");
    EXPECT_FALSE(start.contains("TopMenuWindow"));
    const auto top = Objects("top.json");
    // The top menu's enter hides all windows before it starts its own screen, so the start window
    // must be gone by this dump.
    EXPECT_FALSE(top.contains("InitWindow"));
    EXPECT_EQ(TextOf(top, "TopMenuWindow/Canvas/MenuButtons/MenuButton0/Text"), "Flood hazard map");
    const auto map = Objects("map.json");
    EXPECT_FALSE(map.contains("TopMenuWindow"));
    // The script clicks MenuButton1, the second entry, as the numbering starts at 0; so bar 1 must
    // show and bar 0 must not.
    EXPECT_TRUE(map.contains(std::string(apptest::kOverlay) + "/MenuBoxBar1")) << "the landslide entry's menu bar";
    EXPECT_FALSE(map.contains(std::string(apptest::kOverlay) + "/MenuBoxBar0"));
    // The option takes longitude first and the status shows the same order with five decimals,
    // then the zoom: 135.5,34.7 becomes "135.50000, 34.70000", and 13 is the repository's
    // startMapZoom.
    EXPECT_EQ(apptest::MapStatus(map["TileMap"]), "135.50000, 34.70000 / 13");
    const std::string stored = ReadFile(dir / "data/settings.ini");
    for (const char* key : {"lat=", "lon=", "zoom=", "isGpsOn="}) {
        EXPECT_NE(stored.find(key), std::string::npos) << key << " in\n" << stored;
    }
    EXPECT_TRUE(fs::exists(dir / "data/db/main")) << "the main database is installed in the data folder";

    // The same data folder keeps the stored location over another start location; a new folder starts afresh.
    ASSERT_EQ(Run("--data-dir data --start-location 140,36"), 0) << Err();
    // This map.json comes from the second run, which was given 140,36 and still shows the location
    // stored by the first.
    EXPECT_EQ(apptest::MapStatus(Objects("map.json")["TileMap"]), "135.50000, 34.70000 / 13");
    ASSERT_EQ(Run("--data-dir other --start-location 140,36 --lang Japanese"), 0) << Err();
    const auto other = Objects("map.json");
    EXPECT_EQ(apptest::MapStatus(other["TileMap"]), "140.00000, 36.00000 / 13");
    const auto* topBox = apptest::ComponentOf(other[std::string(apptest::kOverlay) + "/MenuBoxBar1/Boxes/menuBox_top"],
                                           "Image");
    ASSERT_NE(topBox, nullptr);
    EXPECT_EQ((*topBox)["sprite"], "Japanese/menu/top.png") << "--lang chose Japanese";
}

TEST_F(AppFlowTest, TheDebugConsoleKeyShowsTheWrittenLines) {
    // Replaces the script from SetUp(): the first F12 opens the console, the second closes it,
    // with a dump after each.
    std::ofstream(dir / "flow.json") << R"([{"frames": 60}, {"key": "F12"}, {"frames": 2}, {"dump": "shown.json"},
        {"key": "F12"}, {"frames": 2}, {"dump": "hidden.json"}, {"quit": true}])";
    ASSERT_EQ(Run("--data-dir data"), 0) << Err();
    const auto shown = Objects("shown.json");
    // The lines looked for date from the start-up, before the key was pressed, so the console has
    // to collect lines while it is closed.
    const std::string lines = TextOf(shown, "DebugConsole/Canvas/Panel/Lines");
    // The device services start between the application services and the first state.
    EXPECT_NE(lines.find("SceneStatusRepository:Init\nCompassService:Init\nAccelerationService:Init\n"
                         "DeviceLocationService:Init\nChangeSceneState:Init"),
              std::string::npos)
        << lines;
    // Searching backwards from position 0 can match only there, so this checks that the text
    // starts with the device line.
    EXPECT_EQ(lines.rfind("Device: heading 0.0 pitch 0.0 roll 0.0 / fused - / GPS Stopped\n", 0), 0u) << lines;
    EXPECT_FALSE(Objects("hidden.json").contains("DebugConsole/Canvas/Panel"));
}

TEST_F(AppFlowTest, BadLanguageAndDeploymentOptionsAreRefused) {
    // Each run rewrites err.txt, so every Err() below belongs to the Run() just before it.
    EXPECT_EQ(Run("--lang Klingon"), 2);
    EXPECT_NE(Err().find("--lang needs a language name"), std::string::npos) << Err();
    // 500 is a readable number but lies outside the longitudes, which end at 180, so the range has
    // to be checked as well as the form.
    EXPECT_EQ(Run("--start-location 500,1"), 2);
    EXPECT_NE(Err().find("--start-location needs LON,LAT"), std::string::npos) << Err();
}

TEST_F(AppFlowTest, ADecimalCommaLocaleChangesNoNumberTheAppReadsOrWrites) {
    constexpr const char* kLocale = "de_DE.UTF-8";
    ASSERT_NE(std::setlocale(LC_NUMERIC, kLocale), nullptr) << kLocale << " is missing: run scripts/install-deps";
    // Copied into a string because the next setlocale() may overwrite what localeconv() points at.
    const std::string point = std::localeconv()->decimal_point;
    // Puts the test process back on the decimal point; only the application is to run under the
    // comma locale, which it gets through LC_ALL in its environment.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(point, ",") << "the locale shows no fault";

    // Half a second more before the flow: 15 frames.
    std::ofstream(dir / "flow.json") << R"([{"wait": 0.5}, {"frames": 150}, {"dump": "start.json"},
        {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
        {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton1"}, {"frames": 2}, {"dump": "map.json"},
        {"quit": true}])";
    ::setenv("LC_ALL", kLocale, 1);
    // The code is kept and checked only after LC_ALL is unset, since a failing ASSERT returns at
    // once and would leave the variable set for later tests.
    const int code = Run("--data-dir data --start-location 135.5,34.7 --frame-log frames.txt");
    ::unsetenv("LC_ALL");
    ASSERT_EQ(code, 0) << Err();
    // The wait adds 15 frames and the frames step 150, which puts the dump at 166. A 0.5 read only
    // as far as its point would be 0 and lower the number.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "start.json"))["frame"], 1 + 15 + 150);
    EXPECT_EQ(apptest::MapStatus(Objects("map.json")["TileMap"]), "135.50000, 34.70000 / 13");
    const std::string stored = ReadFile(dir / "data/settings.ini");
    // 135.5 is exact in binary, so the line can be matched to its end. 34.7 is not, so the next
    // check leaves room for further digits.
    EXPECT_NE(stored.find("lon=135.5\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("lat=34.7"), std::string::npos) << stored;
    const std::string frames = ReadFile(dir / "frames.txt");
    EXPECT_TRUE(std::regex_search(frames, std::regex("^[0-9]+\\.[0-9]{3}\n"))) << frames.substr(0, 40);
    // An empty log would pass this check alone; the pattern above is what proves that numbers were
    // written.
    EXPECT_EQ(frames.find(','), std::string::npos) << frames.substr(0, 40);
}

TEST_F(AppFlowTest, StoredValuesTheMapCannotShowGiveWayToTheDefaults) {
    fs::create_directories(dir / "data");
    // Only the latitude and the zoom are unusable here; the longitude is a good value.
    std::ofstream(dir / "data/settings.ini") << "[General]\nlat=nan\nlon=135.5\nzoom=inf\nisGpsOn=0\n";
    ASSERT_EQ(Run("--data-dir data --log log.txt"), 0) << Err();
    // The location is replaced as a whole: the good 135.5 gives way together with the NaN
    // latitude, and both coordinates come from the repository's default startLocation, as no
    // --start-location is given.
    EXPECT_EQ(apptest::MapStatus(Objects("map.json")["TileMap"]), "139.84734, 35.74321 / 13");
    const std::string log = ReadFile(dir / "log.txt");
    const std::string warning =
        "warning: SceneStatusRepository: stored values out of range, the defaults take their place: lon=135.5 "
        "lat=NaN zoom=Infinity\n";
    const auto at = log.find(warning);
    EXPECT_NE(at, std::string::npos) << log;
    // Searches on from the end of the first warning, so a second one anywhere later in the log
    // fails the test.
    EXPECT_EQ(log.find("stored values", at + warning.size()), std::string::npos) << "one line\n" << log;
    const std::string stored = ReadFile(dir / "data/settings.ini");
    // Matches only the leading digits of 35.74321, because the last ones depend on how the float
    // is written out. The zoom of 13 is exact and is matched up to the line end, so 130 or 13.5
    // would not pass.
    EXPECT_NE(stored.find("lat=35.7432"), std::string::npos) << "written back sound\n" << stored;
    EXPECT_NE(stored.find("zoom=13\n"), std::string::npos) << stored;
}

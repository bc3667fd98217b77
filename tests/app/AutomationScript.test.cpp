/*
 * Checks how script JSON and command line arguments become typed values, and that bad input is
 * refused with an exception. The script tests parse arrays of steps, compare the fields each kind
 * of step fills, and match error texts that name the faulty step. The option tests cover defaults,
 * the frame limit and the limits of each value. The two parsers meet in the cache download option,
 * which produces script text that AutomationScript must accept.
 */
#include "app/AutomationScript.h"

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::AppOptions;
using QUVO_Base::AutomationScript;

TEST(AutomationScriptTest, ReadsEveryKindOfStep) {
    const auto script = AutomationScript::Parse(R"([
        {"frames": 5}, {"wait": 0.5}, {"click": "Canvas/Button"}, {"tap": [10, 20]},
        {"drag": [[1, 2], [30, 40]], "seconds": 1.5}, {"wheel": [5, 6, -2]}, {"key": "Escape"},
        {"screenshot": "a.png"}, {"dump": "a.json"}, {"quit": true}, {"waitFor": "tiles"},
        {"waitFor": "tiles", "seconds": 2.5}, {"language": "Japanese"}, {"cacheDownload": 3},
        {"floodLayer": 101, "seconds": 20}])");
    using Kind = AutomationScript::Kind;
    // An assertion rather than an expectation, since the lines below index the steps and must not
    // run with too few of them.
    ASSERT_EQ(script.steps.size(), 15u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].kind, Kind::Frames);
    EXPECT_EQ(s[0].frames, 5);
    EXPECT_DOUBLE_EQ(s[1].seconds, 0.5);
    EXPECT_EQ(s[2].path, "Canvas/Button");
    // Kinds of step share fields: from holds the tap point, the start of a drag and the place of a
    // wheel turn, while path holds an object, a file name, a language or the thing waited for. A
    // new kind that reuses a field must set it itself.
    EXPECT_EQ(s[3].from, platform::Vector2(10, 20));
    EXPECT_EQ(s[4].from, platform::Vector2(1, 2));
    EXPECT_EQ(s[4].to, platform::Vector2(30, 40));
    EXPECT_DOUBLE_EQ(s[4].seconds, 1.5);
    EXPECT_EQ(s[5].from, platform::Vector2(5, 6));
    EXPECT_FLOAT_EQ(s[5].wheelSteps, -2);
    EXPECT_EQ(s[6].key, platform::KeyCode::Escape);
    EXPECT_EQ(s[7].path, "a.png");
    EXPECT_EQ(s[8].path, "a.json");
    EXPECT_EQ(s[9].kind, Kind::Quit);
    // Each step keeps its own number, counted from 1, so the step at index 9 is number 10. Error
    // messages use the same count.
    EXPECT_EQ(s[9].number, 10);
    EXPECT_EQ(s[10].kind, Kind::WaitFor);
    EXPECT_EQ(s[10].path, "tiles");
    // The same key "seconds" is a duration for a drag but a time limit here, and leaving it out
    // gives the default of that kind of step.
    EXPECT_DOUBLE_EQ(s[10].seconds, AutomationScript::kDefaultWaitForSeconds);
    EXPECT_DOUBLE_EQ(s[11].seconds, 2.5);
    EXPECT_EQ(s[12].kind, Kind::Language);
    EXPECT_EQ(s[12].path, "Japanese");
    EXPECT_EQ(s[13].kind, Kind::CacheDownload);
    EXPECT_EQ(s[13].kilometers, 3);
    EXPECT_DOUBLE_EQ(s[13].seconds, AutomationScript::kDefaultCacheDownloadSeconds);
    EXPECT_EQ(s[14].kind, Kind::FloodLayer);
    EXPECT_EQ(s[14].layerId, 101);
    EXPECT_DOUBLE_EQ(s[14].seconds, 20);
}

TEST(AutomationScriptTest, ReadsTheDeviceSteps) {
    const auto script = AutomationScript::Parse(R"([
        {"pose": {"heading": 45, "pitch": 20, "roll": -5}, "seconds": 2}, {"pose": {"pitch": 10}},
        {"location": [139.8, 35.7]}, {"gps": "denied"}, {"pause": true}, {"pause": false},
        {"camera": "file:walk.webm"}, {"camera": "denied"}, {"waitFor": "cameraStarted", "seconds": 3}])");
    using Kind = AutomationScript::Kind;
    ASSERT_EQ(script.steps.size(), 9u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].kind, Kind::Pose);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(s[0].pose, (platform::DevicePose{45, 20, -5}));
    EXPECT_DOUBLE_EQ(s[0].seconds, 2);
    // Angles that are left out become 0; they are not taken from the pose of the step before.
    EXPECT_EQ(s[1].pose, (platform::DevicePose{0, 10, 0}));
    EXPECT_DOUBLE_EQ(s[1].seconds, 0) << "at once by default";
    // Longitude goes into x and latitude into y, the order of the JSON array.
    EXPECT_EQ(s[2].from, platform::Vector2(139.8f, 35.7f));
    EXPECT_EQ(s[3].path, "denied");
    EXPECT_TRUE(s[4].pause);
    EXPECT_FALSE(s[5].pause);
    EXPECT_EQ(s[6].kind, Kind::Camera);
    EXPECT_EQ(s[6].path, "file:walk.webm");
    EXPECT_EQ(s[7].path, "denied");
    EXPECT_EQ(s[8].path, "cameraStarted");
    EXPECT_DOUBLE_EQ(s[8].seconds, 3);
}

TEST(AutomationScriptTest, NamesTheStepThatIsWrong) {
    // Each row pairs a script with a part of the message it must cause. Broken JSON such as "[1"
    // has to end in the same exception type as a wrong step. A step with two actions and a step
    // with an unknown one share a message, since neither has exactly one known action. Limits
    // differ by kind: a drag or pose may take 0 seconds, but the time limit of a waitFor or
    // floodLayer must be above 0.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"{}", "a script is a JSON array of steps"},
        {"[1", "a script is a JSON array of steps"},
        {R"([{"frames": 1}, 7])", "script step 2: a step is a JSON object"},
        {R"([{"frames": -1}])", "script step 1: \"frames\" needs a whole number"},
        {R"([{"frames": 1.5}])", "script step 1: \"frames\" needs a whole number"},
        {R"([{"wait": "long"}])", "script step 1: \"wait\" needs seconds"},
        {R"([{"tap": [1]}])", "script step 1: a point is [x, y]"},
        {R"([{"drag": [[1, 2]]}])", "script step 1: \"drag\" is [[x1, y1], [x2, y2]]"},
        {R"([{"drag": [[1, 2], [3, 4]], "seconds": -1}])", "script step 1: \"seconds\" of a drag is 0 to 600"},
        {R"([{"wheel": [1, 2]}])", "script step 1: \"wheel\" is [x, y, steps]"},
        {R"([{"key": "Hyper"}])", "script step 1: unknown key \"Hyper\""},
        {R"([{"click": ""}])", "script step 1: \"click\" needs a text"},
        {R"([{"quit": false}])", "script step 1: \"quit\" is true"},
        {R"([{"frames": 1, "quit": true}])", "script step 1: a step has exactly one of"},
        {R"([{"jump": 1}])", "script step 1: a step has exactly one of"},
        {R"([{"waitFor": "Canvas/Button"}])", "script step 1: \"waitFor\" is \"tiles\""},
        {R"([{"waitFor": "tiles", "seconds": 0}])", "script step 1: \"seconds\" of a waitFor is more than 0"},
        {R"([{"pose": [45, 20, 0]}])", "script step 1: \"pose\" is {\"heading\": h"},
        {R"([{"pose": {"heading": "north"}}])", "script step 1: the pose's \"heading\" is degrees"},
        {R"([{"pose": {"yaw": 3}}])", "script step 1: a pose has only heading, pitch and roll"},
        {R"([{"pose": {}, "seconds": -1}])", "script step 1: \"seconds\" of a pose is 0 to 600"},
        {R"([{"pose": {}, "magDisturbance": 90}])",
         "script step 1: \"magDisturbance\" of a pose is degrees (-85 to 85)"},
        {R"([{"location": [200, 35]}])", "script step 1: \"location\" is [lon, lat] in degrees"},
        {R"([{"gps": "on"}])", "script step 1: \"gps\" is \"running\""},
        {R"([{"pause": 1}])", "script step 1: \"pause\" is true or false"},
        {R"([{"language": "French"}])", "script step 1: \"language\" is English, Chinese, Korean or Japanese"},
        {R"([{"language": "japanese"}])", "script step 1: \"language\" is English"},
        {R"([{"language": 3}])", "script step 1: \"language\" is English"},
        {R"([{"cacheDownload": 6}])", "script step 1: \"cacheDownload\" needs the area size in kilometres"},
        {R"([{"cacheDownload": 2.5}])", "script step 1: \"cacheDownload\" needs the area size in kilometres"},
        {R"([{"cacheDownload": 2, "seconds": -1}])", "script step 1: \"seconds\" of a cacheDownload is more than 0"},
        {R"([{"camera": "webcam"}])", "script step 1: \"camera\" is \"none\", \"denied\""},
        {R"([{"camera": "file:"}])", "script step 1: \"camera\" is \"none\", \"denied\""},
        {R"([{"camera": true}])", "script step 1: \"camera\" is \"none\", \"denied\""},
        {R"([{"floodLayer": -1}])", "script step 1: \"floodLayer\" needs a layer id"},
        {R"([{"floodLayer": "101"}])", "script step 1: \"floodLayer\" needs a layer id"},
        {R"([{"floodLayer": 101, "seconds": 0}])", "script step 1: \"seconds\" of a floodLayer is more than 0"},
    };
    for (const auto& [json, message] : cases) {
        try {
            AutomationScript::Parse(json);
            // Reached only if Parse did not throw. The failure is recorded without leaving the
            // loop, so the remaining rows are still tried.
            ADD_FAILURE() << json << " was accepted";
        } catch (const platform::FormatException& error) {
            // Only a part of the message is compared, so rows can stop before a long list of
            // allowed values, and the wording after it can change freely.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << json << ": " << error.what();
        }
    }
}

// Names must match exactly, including case: "a" is not "A", and "F01" is not "F1". An unknown name
// gives KeyCode::None instead of an exception; it is the script parser that turns it into an
// error, as the "Hyper" row above shows.
TEST(AutomationScriptTest, KeyNames) {
    using platform::KeyCode;
    const std::vector<std::pair<const char*, KeyCode>> cases = {
        {"Return", KeyCode::Return}, {"A", KeyCode::A},    {"Z", KeyCode::Z},     {"Alpha0", KeyCode::Alpha0},
        {"Alpha9", KeyCode::Alpha9}, {"F1", KeyCode::F1},  {"F12", KeyCode::F12}, {"F13", KeyCode::None},
        {"F01", KeyCode::None},      {"a", KeyCode::None}, {"", KeyCode::None},   {"Minus", KeyCode::Minus},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(AutomationScript::KeyFromName(name), key) << name;
    }
}

TEST(AppOptionsTest, ReadsTheCommandLine) {
    const auto options = AppOptions::Parse(
        {"--headless", "--size", "640x480", "--frames", "12", "--screenshot", "s.png", "--dump-scene", "d.json"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.FrameLimit(), 12);
    EXPECT_EQ(options.screenshot, "s.png");
    EXPECT_EQ(options.dumpScene, "d.json");
    EXPECT_TRUE(options.Deterministic());

    // A headless run with nothing else to end it gets the default limit. A script lifts that
    // limit, since its steps decide how long the run lasts, and a run in a window has none.
    EXPECT_EQ(AppOptions::Parse({"--headless"}).FrameLimit(), AppOptions::kDefaultHeadlessFrames);
    EXPECT_EQ(AppOptions::Parse({"--headless", "--script", "s.json"}).FrameLimit(), std::nullopt);
    EXPECT_EQ(AppOptions::Parse({}).FrameLimit(), std::nullopt);
    EXPECT_FALSE(AppOptions::Parse({}).Deterministic());
    // A script alone is enough to make a run deterministic; --headless is not required.
    EXPECT_TRUE(AppOptions::Parse({"--script", "s.json"}).Deterministic());
}

// The option is turned into JSON steps and read back through the normal parser, so its text has to
// keep that parser's rules. For "4" the result is a download of size 4 followed by a quit. That
// quit ends the run, which is why the default headless limit must not apply and cut the download
// short.
TEST(AppOptionsTest, DownloadCacheRunsItsOwnStepsWithoutAFrameLimit) {
    const auto options = AppOptions::Parse({"--headless", "--download-cache", "4"});
    EXPECT_EQ(options.downloadCacheKm, 4);
    EXPECT_EQ(options.FrameLimit(), std::nullopt);
    const auto script = AutomationScript::Parse(options.DownloadCacheScript());
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].kind, AutomationScript::Kind::CacheDownload);
    EXPECT_EQ(script.steps[0].kilometers, 4);
    EXPECT_EQ(script.steps[1].kind, AutomationScript::Kind::Quit);
}

TEST(AppOptionsTest, ReadsTheRunsStartAndLogFile) {
    const auto options = AppOptions::Parse({"--location", "135.5,-34.25", "--zoom", "16.5", "--log", "run.log"});
    // These numbers are exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(options.location, platform::Vector2(135.5f, -34.25f));
    EXPECT_EQ(options.zoom, 16.5f);
    EXPECT_EQ(options.logFile, "run.log");
    // An absent option stays empty instead of becoming 0, because 0,0 is itself a valid location.
    EXPECT_FALSE(AppOptions::Parse({}).location.has_value());
    EXPECT_FALSE(AppOptions::Parse({}).zoom.has_value());
}

TEST(AppOptionsTest, RefusesBadOptions) {
    // The rows cover a missing value, an unknown option, values beyond a limit such as longitude
    // 181 or latitude 91, and text left over after a valid start, as in "10x10x" or "16 levels".
    // "nan" needs care when the limits are changed: every ordered comparison with NaN is false, so
    // a check of the form "less than the minimum or more than the maximum" would let it pass. The
    // last row refuses two sources of steps in one run.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "640"},
        {"--size", "0x10"},
        {"--size", "99999x10"},
        {"--size", "10x10x"},
        {"--frames", "-3"},
        {"--frames", "two"},
        {"--frames"},
        {"--screenshot"},
        {"--fast"},
        {"--location", "135.5"},
        {"--location", "181,0"},
        {"--location", "1,91"},
        {"--location", "1,2,3"},
        {"--location", "nan,1"},
        {"--zoom", "0.5"},
        {"--zoom", "21"},
        {"--zoom", "inf"},
        {"--zoom", "16 levels"},
        {"--log"},
        {"--download-cache", "1"},
        {"--download-cache", "22"},
        {"--download-cache", "2", "--script", "s.json"},
    };
    for (const auto& args : cases) {
        // The message prints only the option's name, so each row needs at least one argument.
        EXPECT_THROW(AppOptions::Parse(args), platform::ArgumentException) << args[0];
    }
}

/*
 * Runs the built hazardmap program as a separate process and judges it from outside, by its exit
 * code, error output, log, screenshots and JSON scene dumps. Each test gets a scratch folder; it
 * seeds any input files there, starts the program through a shell with options and often a JSON
 * step script, then reads back what the run wrote. Later runs in a test find what earlier ones
 * left in that folder, so the order of runs matters wherever a data folder, cache, lock or
 * recording is reused. A second fixture seeds stored settings first, and a background runner
 * covers the case of two programs alive at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/SceneAlertDialog.h"
#include "app/support/HazardMapDump.h"
#include "platform/core/math/Quaternion.h"
#include "platform/engine/ImageCodec.h"
#include "support/NmeaSentence.h"
#include "platform/testing/LocalTileServer.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened, so callers may poll for a file that does
// not exist yet. Binary mode keeps PNG bytes unchanged.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the real hazardmap in its own folder; needs an X display (the tests run under xvfb-run).
class WholeAppTest : public ::testing::Test {
  protected:
    // Working folder of the program under test: relative names in the options and scripts resolve
    // here, because Run changes into it first.
    fs::path dir;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        // The test name and process id keep test processes that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("hazardmap-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hands args to the shell as they stand, so a value with spaces or a semicolon must bring its
    // own quotes. Returns the exit code, or -1 when the shell did not exit normally. Blocks until
    // the program ends, so the options or the script must end the run.
    int Run(const std::string& args, const std::string& script = "") {
        // Runs without --data-dir use a folder of their own, never the user's.
        std::string command =
            "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() + "/home' '" HAZARDMAP_APP "' " + args;
        if (!script.empty()) {
            // The temporary stream closes at the end of this statement, so the script is fully on
            // disk before the program starts. A later Run with a script overwrites it.
            std::ofstream(dir / "script.json") << script;
            command += " --script script.json";
        }
        // Both files are truncated on each Run, so Err() speaks of the latest run only and must be
        // checked before the next one.
        command += " > out.txt 2> err.txt";
        // std::system returns a wait status, not the exit code itself, hence the WIFEXITED and
        // WEXITSTATUS step.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }
};

}  // namespace

// Steps are counted from 1, so the failing click is step 2. The screenshot behind it is there only
// to prove that the script stops at the failure.
TEST_F(WholeAppTest, ClickOnAMissingObjectFailsTheRunWithItsStep) {
    const int code = Run("--headless --size 160x120", R"([{"frames": 2}, {"click": "Canvas/NoSuchButton"},
                                                         {"screenshot": "never.png"}])");
    EXPECT_EQ(code, 1);
    EXPECT_NE(Err().find("hazardmap: script step 2 (click): no active object \"Canvas/NoSuchButton\""),
              std::string::npos)
        << Err();
    EXPECT_FALSE(fs::exists(dir / "never.png")) << "the steps after a failure do not run";
}

TEST_F(WholeAppTest, ScriptStepsWriteScreenshotAndDumpThenQuit) {
    // The 1000 frames after the quit step would show in the dump's frame count, or as a far longer
    // run, if quit did not take effect at once.
    const int code = Run("--headless --size 160x120", R"([{"frames": 3}, {"tap": [10, 10]},
        {"drag": [[10, 10], [100, 60]], "seconds": 0.3}, {"wheel": [80, 60, 2]}, {"key": "Escape"},
        {"screenshot": "shot.png"}, {"dump": "scene.json"}, {"quit": true}, {"frames": 1000}])");
    ASSERT_EQ(code, 0) << Err();
    const std::string png = ReadFile(dir / "shot.png");
    // Decoding the file, rather than checking that it exists, proves that a valid image of the
    // requested size was written.
    const auto image =
        platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 160);
    EXPECT_EQ(image->height, 120);
    // The start window's background shows at the corners.
    for (std::size_t at : {std::size_t{0}, image->rgba.size() - 4}) {
        // The image has 4 bytes per pixel, so the two offsets are the first and the last pixel:
        // 160 * 120 * 4 = 76800 bytes, the last pixel starting at 76796. The tolerance of 2 allows
        // small rounding in the colour.
        EXPECT_NEAR(image->rgba[at], 245, 2);
        EXPECT_NEAR(image->rgba[at + 1], 247, 2);
        EXPECT_NEAR(image->rgba[at + 2], 250, 2);
    }
    const auto dump = nlohmann::json::parse(ReadFile(dir / "scene.json"));
    EXPECT_EQ(dump["screen"]["width"], 160);
    EXPECT_TRUE(dump["objects"].is_array());
    // 1 + 3 frames, tap 2, drag 1 + 9 + 1, wheel 1, key 2: the quit step stops before the last 1000 frames.
    EXPECT_EQ(dump["frame"], 20);
}

// No script here: the frame limit alone ends the run, and both output files are written at that
// last frame.
TEST_F(WholeAppTest, FramesOptionEndsTheRunAndWritesTheLastFrame) {
    ASSERT_EQ(Run("--headless --size 64x48 --frames 7 --screenshot last.png --dump-scene scene.json"), 0) << Err();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "scene.json"))["frame"], 7);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
}

// Two exit codes are told apart: 2 for an option value that does not parse, 1 for a run that fails
// on its script, whether malformed or unreadable.
TEST_F(WholeAppTest, BadCommandLinesAndScriptsAreRefused) {
    EXPECT_EQ(Run("--size big"), 2);
    EXPECT_NE(Err().find("--size needs WIDTHxHEIGHT"), std::string::npos) << Err();
    EXPECT_EQ(Run("--headless", R"([{"tap": 3}])"), 1);
    EXPECT_NE(Err().find("script step 1: a point is [x, y]"), std::string::npos) << Err();
    EXPECT_EQ(Run("--headless --script missing.json"), 1);
    EXPECT_NE(Err().find("cannot read the script \"missing.json\""), std::string::npos) << Err();
}

TEST_F(WholeAppTest, HostileCommandLinesExitNonZeroNamingTheOption) {
    // A plain file where a folder is expected: it exists, so a mere existence check would let it
    // through.
    std::ofstream(dir / "afile") << "not a folder";
    // Each entry pairs extra options with the text the error must contain. The value with the
    // semicolon is quoted for the shell, which would otherwise end the command there. /dev/full
    // opens normally but fails every write with "no space left", so it tests the write and not
    // just the opening.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--assets-dir nowhere", "--assets-dir: the packaged assets folder \"nowhere\" does not exist"},
        {"--assets-dir afile", "--assets-dir: the packaged assets folder \"afile\" does not exist"},
        {"--data-dir afile", "--data-dir: cannot use the data folder \"afile\""},
        {"--lang Unknown", "--lang needs a language name the app has (English, Chinese, Korean, Japanese)"},
        {"--lang German", "--lang needs a language name the app has"},
        {"--start-location 139.8,35.7abc", "--start-location needs LON,LAT in degrees, not \"139.8,35.7abc\""},
        {"--start-location '139,8;35,7'", "--start-location needs LON,LAT"},
        {"--location 139.8,35.7x", "--location needs LON,LAT"},
        {"--zoom nan", "--zoom needs a zoom level"},
        {"--log /dev/full", "--log: cannot write the log \"/dev/full\""},
        {"--log no/such/folder/log.txt", "--log: cannot write the log \"no/such/folder/log.txt\""},
    };
    for (const auto& c : cases) {
        // The case's options come after the defaults, so in the "--data-dir afile" case the later
        // value has to win over "data". The 30 frames bound the run should an option be accepted
        // by mistake.
        EXPECT_NE(Run(std::string("--headless --frames 30 --data-dir data ") + c.args), 0) << c.args;
        EXPECT_NE(Err().find(c.message), std::string::npos) << c.args << ":\n" << Err();
        // The failure must arrive as a message of the program's own, not as an exception that
        // escaped.
        EXPECT_EQ(Err().find("Unhandled exception"), std::string::npos) << c.args << ":\n" << Err();
    }
}

// Leaves out --headless, so the error has to surface through the windowed start as well.
TEST_F(WholeAppTest, AStartUpErrorInAWindowIsReportedAndFailsTheRun) {
    std::ofstream(dir / "afile") << "not a folder";
    EXPECT_EQ(Run("--size 160x120 --frames 5 --data-dir afile"), 1);
    EXPECT_NE(Err().find("hazardmap: --data-dir: cannot use the data folder \"afile\""), std::string::npos) << Err();
    // The same options with a usable folder succeed, which shows that the folder alone caused the
    // failure above.
    EXPECT_EQ(Run("--size 160x120 --frames 5 --data-dir data"), 0) << Err();
}

// A window has no size until it shows, after the screen has first been laid out: the overlay over the map and its
// menu bar must still take the whole window once the screen starts.
TEST_F(WholeAppTest, InAWindowTheHazardMapScreensOverlayCoversTheWindow) {
    // The tile host is a local port the test serves nothing on, so the run does not depend on a
    // real map service.
    ASSERT_EQ(Run("--size 640x480 --data-dir data --tile-host http://127.0.0.1:9",
                  R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
                      {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 30},
                      {"dump": "scene.json"}, {"quit": true}])"),
              0)
        << Err();
    const auto scene = nlohmann::json::parse(ReadFile(dir / "scene.json"));
    // Keyed by object path so that single objects can be looked up; at() then throws, failing the
    // test, if the expected object is not in the dump.
    std::map<std::string, nlohmann::json> rects;
    for (const auto& object : scene.at("objects")) {
        rects[object.at("path").get<std::string>()] = object.at("screenRect");
    }
    EXPECT_EQ(rects.at("OverARMapUIWindow/Canvas/SafeArea"), nlohmann::json::parse("[0.0, 0.0, 640.0, 480.0]"));
    const nlohmann::json& box = rects.at("OverARMapUIWindow/Canvas/SafeArea/MenuBoxBar0/Boxes/menuBox_top");
    ASSERT_TRUE(box.is_array()) << box;
    // The box's second value must exceed 480 * 0.6 = 288. That bound leaves room for layout
    // changes while still ruling out a bar in the upper half.
    EXPECT_GT(box.at(1).get<double>(), 480.0 * 0.6) << "the menu bar stands at the bottom: " << box;
}

namespace {

// A run of the app in the background, killed when it goes out of scope.
class BackgroundRun {
  public:
    // The child changes folder and replaces itself with the program, keeping its process id, so
    // pid() is the id the program itself reports. args is taken by value because execv wants
    // writable strings. If either call fails, _exit ends the child with 127 without running the
    // test process's exit handlers or flushing its copied buffers.
    BackgroundRun(const fs::path& dir, std::vector<std::string> args) : pid_(::fork()) {
        if (pid_ == 0) {
            std::vector<char*> argv{const_cast<char*>(HAZARDMAP_APP)};
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            if (::chdir(dir.c_str()) == 0) ::execv(HAZARDMAP_APP, argv.data());
            ::_exit(127);
        }
    }
    ~BackgroundRun() { Kill(); }
    // One object owns the process; a copy would kill and wait for the same id a second time.
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    pid_t pid() const { return pid_; }
    // With WNOHANG, waitpid returns 0 while the child is still alive, and does not block.
    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Kill() {
        // The guard matters: kill with -1 would signal every process the user may signal, and -1
        // is what a failed fork or an earlier Kill leaves. Waiting after the signal means the
        // process is gone, not just dying, when Kill returns, so the folder can be reused or
        // removed.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_;
};

}  // namespace

TEST_F(WholeAppTest, ASecondRunOnTheSameDataFolderIsRefusedAndALockLeftByAKilledRunIsTakenOver) {
    // The huge frame count keeps this run alive until it is killed. It is destroyed with the test
    // body, before TearDown removes the folder it works in.
    BackgroundRun first(dir, {"--headless", "--size", "64x48", "--frames", "100000000", "--data-dir", "data",
                              "--tile-host", "http://127.0.0.1:9", "--log", "first.txt"});
    ASSERT_GT(first.pid(), 0);
    // Until it has installed the main database, so the kill below interrupts nothing.
    for (int i = 0; i < 600 && ReadFile(dir / "first.txt").find("MainDB:") == std::string::npos; ++i) {
        ::usleep(50'000);
    }
    // The wait above lasts at most 600 * 50 ms = 30 s. If the start went wrong, this is where it
    // shows, with the log as the explanation.
    ASSERT_TRUE(fs::exists(dir / "data/hazardmap.lock")) << ReadFile(dir / "first.txt");

    EXPECT_EQ(Run("--headless --frames 5 --data-dir data --log second.txt"), 1);
    EXPECT_NE(Err().find("hazardmap: the data folder \"data\" is in use by another hazardmap (process " +
                         std::to_string(first.pid())),
              std::string::npos)
        << Err();
    // An absent log also reads as empty, so this holds whether or not the refused run created the
    // file.
    EXPECT_EQ(ReadFile(dir / "second.txt"), "") << "the refused run starts nothing";
    EXPECT_TRUE(first.Running()) << "the first run goes on";

    // SIGKILL cannot be handled, so the program gets no chance to remove its lock; the next run
    // must recognise it as stale.
    first.Kill();
    ASSERT_TRUE(fs::exists(dir / "data/hazardmap.lock")) << "a killed run leaves its lock behind";
    ASSERT_EQ(Run("--headless --frames 60 --data-dir data --tile-host http://127.0.0.1:9"), 0) << Err();
    EXPECT_TRUE(fs::exists(dir / "data/db/main"));
}

namespace {

// Start window, next button, top menu, its first entry: the hazard map screen, then the given steps.
std::string OnTheMapScreen(const std::string& steps) {
    // steps is pasted between two commas as bare JSON steps: it must hold at least one, with no
    // brackets and no comma at either end. The frames steps let each window come up, since a click
    // on an object that is not active fails the run.
    return R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
               {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, )" +
           steps + R"(, {"quit": true}])";
}

// Bearing clockwise from north and elevation of the direction the fused rotation turns forward to.
std::pair<float, float> Aim(const nlohmann::json& fused) {
    const auto& q = fused["quaternion"];
    const platform::Vector3 f =
        platform::Quaternion(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()) *
        platform::Vector3::forward();
    const float bearing = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    return {bearing < 0 ? bearing + 360 : bearing, std::asin(f.y) * 180.0f / 3.14159265f};
}

}  // namespace

// The positioning switch is on in the stored status, so the hazard map screen starts positioning.
class DeviceRunTest : public WholeAppTest {
  protected:
    void SetUp() override {
        // Must come first: it sets dir, which the lines below build on.
        WholeAppTest::SetUp();
        fs::create_directories(dir / "data");
        // Takes effect only in runs given "--data-dir data".
        std::ofstream(dir / "data" / "settings.ini") << "[General]\nisGpsOn=1\n";
    }
    nlohmann::json Device(const std::string& dump) const {
        return nlohmann::json::parse(ReadFile(dir / dump))["device"];
    }
};

TEST_F(DeviceRunTest, ScriptedPosesAndAnNmeaLogShowInTheDump) {
    std::ofstream(dir / "log.nmea")
        << testsupport::NmeaSentence("GPRMC,120000.00,A,3542.0000,N,13948.0000,E,0,0,241226,,,A") << "noise\n"
        << testsupport::NmeaSentence("GPGGA,120003.00,3543.0000,N,13949.0000,E,1,08,1.2,15.0,M,,,,");
    const int code =
        Run("--headless --size 320x240 --tile-host http://127.0.0.1:9 --data-dir data --log log.txt --gps-nmea "
            "log.nmea --gyro-yaw 37",
            OnTheMapScreen(R"({"pose": {"heading": 200, "pitch": 10, "roll": 5}, "seconds": 1},
                                           {"wait": 8}, {"dump": "first.json"},
                                           {"pose": {"heading": 45, "pitch": 20}, "seconds": 0.5},
                                           {"wait": 3}, {"dump": "second.json"})"));
    ASSERT_EQ(code, 0) << Err();
    const auto first = Device("first.json");
    EXPECT_EQ(first["pose"], nlohmann::json::parse(R"({"heading": 200.0, "pitch": 10.0, "roll": 5.0})"));
    const auto [bearing, elevation] = Aim(first["fused"]);
    // The gyro starts with a yaw option of 37, yet the fused rotation has to settle on the
    // scripted heading of 200.
    EXPECT_NEAR(bearing, 200, 0.5);
    EXPECT_NEAR(first["fused"]["heading"].get<float>(), 200, 0.5);
    EXPECT_NEAR(elevation, 10, 0.5);
    const auto& location = first["location"];
    EXPECT_EQ(location["status"], "Running");
    EXPECT_EQ(location["enabledByUser"], true);
    // The log's second fix: 35°43' N, 139°49' E, its altitude and dilution, at its own time.
    EXPECT_FLOAT_EQ(location["fix"]["latitude"].get<float>(), static_cast<float>(35 + 43.0 / 60));
    EXPECT_FLOAT_EQ(location["fix"]["longitude"].get<float>(), static_cast<float>(139 + 49.0 / 60));
    EXPECT_EQ(location["fix"]["altitude"], 15.0);
    // Follows from the sentence's horizontal dilution of 1.2, which comes out as 6.0.
    EXPECT_EQ(location["fix"]["horizontalAccuracy"], 6.0);
    // Seconds since 1970. GGA carries only a time of day, 12:00:03 or 43203 seconds, so the day
    // has to come from the RMC sentence: 1798070400 + 43203.
    EXPECT_EQ(location["fix"]["timestamp"], 1798113603.0);
    std::string status;
    const auto firstDump = nlohmann::json::parse(ReadFile(dir / "first.json"));
    for (const auto& object : firstDump["objects"]) {
        if (object["path"] == "TileMap") status = apptest::MapStatus(object);
    }
    // rfind with position 0 tests for a prefix. 139 + 49/60 and 35 + 43/60 are 139.81667 and
    // 35.71667, the second fix.
    EXPECT_EQ(status.rfind("139.81667, 35.71667 / ", 0), 0u) << "the fix moved the map: " << status;
    const auto [bearing2, elevation2] = Aim(Device("second.json")["fused"]);
    EXPECT_NEAR(bearing2, 45, 0.5);
    EXPECT_NEAR(elevation2, 20, 0.5);
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_NE(log.find("warning: log.nmea line 2: not an NMEA sentence, sentence skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("info: StartLocation:True:Stopped"), std::string::npos) << log;
}

TEST_F(DeviceRunTest, ARecordedRunReplaysToTheSameDevice) {
    // Shared by both runs, so that only the source of the device data differs between them.
    const std::string options =
        "--headless --size 320x240 --tile-host http://127.0.0.1:9 --data-dir data --gps-location 139.8,35.7 ";
    // Writes run.jsonl, which the second run reads. Its timed steps last 2 + 6 + 1 seconds, and
    // the replay's waits repeat those lengths so that both dumps fall at the same moment of the
    // recording.
    ASSERT_EQ(Run(options + "--device-record run.jsonl --compass-noise 0.5 --gyro-yaw -80,0.3",
                  OnTheMapScreen(R"({"pose": {"heading": 120, "pitch": 15}, "seconds": 2}, {"location": [139.9, 35.8]},
                                    {"wait": 6}, {"gps": "failed"}, {"wait": 1}, {"dump": "recorded.json"})")),
              0)
        << Err();
    // The replay gets neither the steps nor the noise nor the drift: the recording holds what the device gave.
    ASSERT_EQ(Run(options + "--device-replay run.jsonl",
                  OnTheMapScreen(R"({"wait": 2}, {"wait": 6}, {"wait": 1}, {"dump": "replayed.json"})")),
              0)
        << Err();
    const auto recorded = Device("recorded.json");
    // An exact comparison of the whole device block, without tolerances: noisy readings must come
    // back unchanged.
    EXPECT_EQ(Device("replayed.json"), recorded);
    EXPECT_EQ(recorded["location"]["status"], "Failed");
    // The scripted move to 139.9 replaced the starting 139.8, and the last fix stays in the dump
    // after positioning has failed.
    EXPECT_FLOAT_EQ(recorded["location"]["fix"]["longitude"].get<float>(), 139.9f);
}

TEST_F(DeviceRunTest, ADeniedLocationTurnsThePositioningSwitchOffWithTheDialog) {
    ASSERT_EQ(Run("--headless --size 320x240 --tile-host http://127.0.0.1:9 --data-dir data --deny location",
                  OnTheMapScreen(R"({"frames": 2}, {"dump": "denied.json"})")),
              0)
        << Err();
    const auto dump = nlohmann::json::parse(ReadFile(dir / "denied.json"));
    EXPECT_EQ(dump["device"]["location"],
              nlohmann::json::parse(R"({"status": "Stopped", "enabledByUser": false, "fix": null})"));
    std::string title;
    for (const auto& object : dump["objects"]) {
        // The path is built from the dialog's own constant, so renaming the object does not break
        // the test. If no dialog is in the dump, title stays empty and the check below fails.
        if (object["path"] == std::string(QUVO_Base::SceneAlertDialog::kObjectName) + "/Canvas/Shade/Panel/Title") {
            title = object["components"][1]["text"];
        }
    }
    EXPECT_EQ(title, "Location unavailable");
    // The fixture stored isGpsOn=1, so the 0 shows that the run wrote the switch back to disk.
    EXPECT_NE(ReadFile(dir / "data" / "settings.ini").find("isGpsOn=0"), std::string::npos);
}

TEST_F(DeviceRunTest, PauseStopsPositioningAndResumeStartsItAgain) {
    // Start-up of positioning takes 0.5 s here, so one frame after the resume it is still
    // "Initializing". That tells a fresh start from a status merely carried over.
    ASSERT_EQ(
        Run("--headless --size 320x240 --tile-host http://127.0.0.1:9 --data-dir data --log log.txt --gps-init 0.5",
            OnTheMapScreen(R"({"wait": 1}, {"pause": true}, {"frames": 1}, {"dump": "paused.json"},
                                    {"pause": false}, {"frames": 1}, {"dump": "resumed.json"})")),
        0)
        << Err();
    EXPECT_EQ(Device("paused.json")["location"]["status"], "Stopped");
    EXPECT_EQ(Device("resumed.json")["location"]["status"], "Initializing");
    const std::string log = ReadFile(dir / "log.txt");
    // Searching for both lines as one string also checks that the start directly follows the
    // resume.
    EXPECT_NE(log.find("info: HazardMapScenePresenter:Resume:StartLocation\ninfo: StartLocation:True:Stopped"),
              std::string::npos)
        << log;
}

// The camera view's compass mark: good on the calm device, poor with the figure-eight nudge under a strong
// magnetic disturbance (the jump, then a field stronger than the Earth's), good again a while after it is gone.
TEST_F(WholeAppTest, TheCompassMarkFollowsAMagneticDisturbance) {
    // One run takes all three dumps, so the last one shows recovery from the disturbance and not
    // just a calm start. The heading stays at 30 in both pose steps, leaving the magnetic field as
    // the only thing changed between them.
    ASSERT_EQ(Run("--headless --size 640x480 --tile-host http://127.0.0.1:9 --data-dir data --split ar",
                  OnTheMapScreen(R"({"wait": 5}, {"dump": "calm.json"},
                                    {"pose": {"heading": 30}, "magDisturbance": 60}, {"wait": 5}, {"dump": "disturbed.json"},
                                    {"pose": {"heading": 30}, "magDisturbance": 0}, {"wait": 5}, {"dump": "after.json"})")),
              0)
        << Err();
    struct Expected {
        const char* dump;
        float disturbance;
        const char* accuracy;
        const char* word;
        bool nudge;
    };
    for (const Expected& e : {Expected{"calm.json", 0, "good", "Compass: good", false},
                              Expected{"disturbed.json", 60, "poor", "Compass: poor", true},
                              Expected{"after.json", 0, "good", "Compass: good", false}}) {
        SCOPED_TRACE(e.dump);
        const auto dump = nlohmann::json::parse(ReadFile(dir / e.dump));
        EXPECT_EQ(dump["device"]["magDisturbance"], e.disturbance);
        std::map<std::string, nlohmann::json> objects;
        // Hidden objects are in the dump too, with activeInHierarchy false. That is why the
        // nudge's text can be checked even in the calm dumps, where it must not be showing.
        for (const auto& object : dump["objects"]) objects[object["path"].get<std::string>()] = object;
        const std::string mark = "ARWindow/ARCanvas/CompassAccuracy";
        ASSERT_TRUE(objects.contains(mark));
        EXPECT_EQ(objects[mark]["components"][1]["accuracy"], e.accuracy);
        EXPECT_EQ(objects[mark + "/Mark"]["activeInHierarchy"], true);
        EXPECT_EQ(objects[mark + "/Mark/Word"]["components"][1]["text"], e.word);
        EXPECT_EQ(objects[mark + "/Nudge"]["activeInHierarchy"], e.nudge);
        EXPECT_EQ(objects[mark + "/Nudge/Text"]["components"][1]["text"],
                  "Move the phone in a figure eight to calibrate the compass.");
    }
}

TEST_F(DeviceRunTest, BadDeviceFilesStopTheStartNamingTheLine) {
    std::ofstream(dir / "bad.jsonl") << "{\"t\": 0, \"pose\": {\"heading\": 1}}\n{\"t\": 1, \"gravity\": [0, 1]}\n";
    EXPECT_EQ(Run("--headless --device-replay bad.jsonl"), 1);
    EXPECT_NE(Err().find("hazardmap: bad.jsonl line 2: \"gravity\" is an array of 3 numbers"), std::string::npos)
        << Err();
    // GSV lists the satellites in view and has no position, so the log can be read and still
    // yields nothing to start from.
    std::ofstream(dir / "none.nmea") << "$GPGSV,1,1,00*79\n";
    EXPECT_EQ(Run("--headless --gps-nmea none.nmea"), 1);
    EXPECT_NE(Err().find("none.nmea: the NMEA log holds no position fix"), std::string::npos) << Err();
}

TEST_F(WholeAppTest, DownloadCacheFillsTheCacheAroundTheStartThenQuits) {
    platform::LocalTileServer server;
    // The squares of 2 km around 139.80, 35.70 at zooms 15, 16 and 17.
    server.ServeAround(15, 29108, 12901, 1);
    server.ServeAround(16, 58217, 25802, 2);
    server.ServeAround(17, 116435, 51604, 3);
    ASSERT_EQ(
        Run("--headless --data-dir data --location 139.80,35.70 --tile-host " + server.Host() + " --download-cache 2"),
        0)
        << Err();
    int tiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "data" / "tileMapCache")) {
        tiles += entry.is_regular_file() && entry.path().extension() == ".png" ? 1 : 0;
    }
    // The last argument of ServeAround reaches that many tiles each way from the centre: 3 * 3 + 5
    // * 5 + 7 * 7 = 9 + 25 + 49 = 83.
    EXPECT_EQ(tiles, 83);
    // The centre tile at zoom 16: the column is the whole part of (139.80 + 180) / 360 * 65536,
    // which is 58217. It also fixes the cache layout as zoom/column/row.
    EXPECT_TRUE(fs::exists(dir / "data" / "tileMapCache" / "16" / "58217" / "25802.png"));

    // The area is stored already: nothing is fetched, so no network is needed.
    EXPECT_EQ(Run("--headless --data-dir data --location 139.80,35.70 --tile-host http://127.0.0.1:9 "
                  "--download-cache 2"),
              0)
        << Err();
    // The counterpart to the run above: with an empty data folder the same unreachable host makes
    // the download fail, so the success there came from the stored tiles.
    EXPECT_EQ(Run("--headless --data-dir empty --location 139.80,35.70 --tile-host http://127.0.0.1:9 "
                  "--download-cache 2"),
              1);
    EXPECT_NE(Err().find("the offline map download failed"), std::string::npos) << Err();
    EXPECT_EQ(Run("--download-cache 7"), 2);
    EXPECT_NE(Err().find("--download-cache needs the area size in kilometres"), std::string::npos) << Err();
}

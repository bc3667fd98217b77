#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the real hazardmap in its own folder; needs an X display (the tests run under xvfb-run).
class WholeAppTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        dir = fs::temp_directory_path() /
              ("hazardmap-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& args, const std::string& script = "") {
        // Runs without --data-dir use a folder of their own, never the user's.
        std::string command =
            "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() + "/home' '" HAZARDMAP_APP "' " + args;
        if (!script.empty()) {
            std::ofstream(dir / "script.json") << script;
            command += " --script script.json";
        }
        command += " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }
};

}  // namespace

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
    const int code = Run("--headless --size 160x120", R"([{"frames": 3}, {"tap": [10, 10]},
        {"drag": [[10, 10], [100, 60]], "seconds": 0.3}, {"wheel": [80, 60, 2]}, {"key": "Escape"},
        {"screenshot": "shot.png"}, {"dump": "scene.json"}, {"quit": true}, {"frames": 1000}])");
    ASSERT_EQ(code, 0) << Err();
    const std::string png = ReadFile(dir / "shot.png");
    const auto image =
        platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 160);
    EXPECT_EQ(image->height, 120);
    // The start window's background shows at the corners.
    for (std::size_t at : {std::size_t{0}, image->rgba.size() - 4}) {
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

TEST_F(WholeAppTest, FramesOptionEndsTheRunAndWritesTheLastFrame) {
    ASSERT_EQ(Run("--headless --size 64x48 --frames 7 --screenshot last.png --dump-scene scene.json"), 0) << Err();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "scene.json"))["frame"], 7);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
}

TEST_F(WholeAppTest, BadCommandLinesAndScriptsAreRefused) {
    EXPECT_EQ(Run("--size big"), 2);
    EXPECT_NE(Err().find("--size needs WIDTHxHEIGHT"), std::string::npos) << Err();
    EXPECT_EQ(Run("--headless", R"([{"tap": 3}])"), 1);
    EXPECT_NE(Err().find("script step 1: a point is [x, y]"), std::string::npos) << Err();
    EXPECT_EQ(Run("--headless --script missing.json"), 1);
    EXPECT_NE(Err().find("cannot read the script \"missing.json\""), std::string::npos) << Err();
}

TEST_F(WholeAppTest, HostileCommandLinesExitNonZeroNamingTheOption) {
    std::ofstream(dir / "afile") << "not a folder";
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
        EXPECT_NE(Run(std::string("--headless --frames 30 --data-dir data ") + c.args), 0) << c.args;
        EXPECT_NE(Err().find(c.message), std::string::npos) << c.args << ":\n" << Err();
        EXPECT_EQ(Err().find("Unhandled exception"), std::string::npos) << c.args << ":\n" << Err();
    }
}

TEST_F(WholeAppTest, AStartUpErrorInAWindowIsReportedAndFailsTheRun) {
    std::ofstream(dir / "afile") << "not a folder";
    EXPECT_EQ(Run("--size 160x120 --frames 5 --data-dir afile"), 1);
    EXPECT_NE(Err().find("hazardmap: --data-dir: cannot use the data folder \"afile\""), std::string::npos) << Err();
    EXPECT_EQ(Run("--size 160x120 --frames 5 --data-dir data"), 0) << Err();
}

namespace {

// A run of the app in the background, killed when it goes out of scope.
class BackgroundRun {
  public:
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
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    pid_t pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Kill() {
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
    BackgroundRun first(dir, {"--headless", "--size", "64x48", "--frames", "100000000", "--data-dir", "data",
                              "--tile-host", "http://127.0.0.1:9", "--log", "first.txt"});
    ASSERT_GT(first.pid(), 0);
    // Until it has installed the main database, so the kill below interrupts nothing.
    for (int i = 0; i < 600 && ReadFile(dir / "first.txt").find("MainDB:") == std::string::npos; ++i) {
        ::usleep(50'000);
    }
    ASSERT_TRUE(fs::exists(dir / "data/hazardmap.lock")) << ReadFile(dir / "first.txt");

    EXPECT_EQ(Run("--headless --frames 5 --data-dir data --log second.txt"), 1);
    EXPECT_NE(Err().find("hazardmap: the data folder \"data\" is in use by another hazardmap (process " +
                         std::to_string(first.pid())),
              std::string::npos)
        << Err();
    EXPECT_EQ(ReadFile(dir / "second.txt"), "") << "the refused run starts nothing";
    EXPECT_TRUE(first.Running()) << "the first run goes on";

    first.Kill();
    ASSERT_TRUE(fs::exists(dir / "data/hazardmap.lock")) << "a killed run leaves its lock behind";
    ASSERT_EQ(Run("--headless --frames 60 --data-dir data --tile-host http://127.0.0.1:9"), 0) << Err();
    EXPECT_TRUE(fs::exists(dir / "data/db/main"));
}

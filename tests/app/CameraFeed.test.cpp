#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/support/ScriptedAppTest.h"
#include "platform/engine/ImageCodec.h"
#include "platform/services/SyntheticCameraTexture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

using apptest::ReadFile;

// Start window, next button, top menu, its landslide entry (no flood-depth display over the picture): the hazard
// map screen, its camera view alone (--split ar).
std::string ToTheCamera(const std::string& then) {
    return R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
               {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton1"}, )" +
           then + R"(, {"quit": true}])";
}

// The camera controller's fields in a scene dump.
json CameraOf(const fs::path& dumpFile) {
    const json dump = json::parse(ReadFile(dumpFile));
    for (const auto& object : dump["objects"]) {
        for (const auto& component : object["components"]) {
            if (component["type"] == "ARCameraController") return component;
        }
    }
    // Becomes a JSON null when no object in the dump has the controller.
    return nullptr;
}

struct Picture {
    platform::ImageCodec::Image image;
    // Window pixels from the top left.
    const std::uint8_t* At(int x, int y) const {
        // Rows lie one after another from the top, with four bytes per pixel. In a 640 pixel wide
        // image, (4, 60) starts at byte (60 * 640 + 4) * 4 = 153616. The coordinates are not
        // checked, so they must lie inside the image, and the pointer is good only as long as this
        // picture lives.
        return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    }
};

Picture Load(const fs::path& pngFile) {
    const std::string png = ReadFile(pngFile);
    // The file is read into a string, while the decoder takes unsigned bytes, hence the cast.
    auto image = platform::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    EXPECT_TRUE(image) << pngFile;
    return {image ? std::move(*image) : platform::ImageCodec::Image{}};
}

// The menu bar of a wide window is a fifth of its height high.
constexpr int kViewHeight = kHeight - kHeight / 5;

// The part of the camera view where only its picture shows, in window pixels from the top left: under the split
// button and above the horizon in the view's middle, where the ground's grid begins.
struct ViewBox {
    int left, top, right, bottom;
};
constexpr ViewBox kSky{4, 50, kWidth - 5, kViewHeight / 2 - 40};

// Scripted runs of the real hazardmap, with no tiles to fetch.
class CameraFeedTest : public apptest::ScriptedAppTest {
  protected:
    CameraFeedTest() : ScriptedAppTest("camera", kWidth, kHeight) {}

    int Run(const std::string& args, const std::string& script) {
        // Tests that need the view without --split ar call the base class's Run directly.
        return ScriptedAppTest::Run("--tile-host http://127.0.0.1:9 --split ar " + args, script);
    }
    std::string Log() const { return ReadFile(dir / "log.txt"); }

    // A short clip of scrolling colour bars, made for the test.
    fs::path MakeClip() {
        const fs::path clip = dir / "walk.webm";
        // 60 frames at 30 per second make two seconds of video. The 320 x 240 size differs from
        // the window's, and the test finds it again in the scene dump. The horizontal speed makes
        // the bars scroll, which is how a later frame is told from an earlier one.
        const std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=60 pattern=smpte horizontal-speed=6 ! "
                                    "video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! "
                                    "filesink location='" + clip.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "gst-launch-1.0 and the GStreamer plugins are installed by "
                                                      "scripts/install-deps";
        return clip;
    }
};

// Tells whether a pixel has one of the six band colours, allowing 3 levels of difference in each
// channel and ignoring alpha. For example (198, 62, 60) counts as the first band, while (190, 60,
// 60) does not.
bool IsBand(const std::uint8_t* p) {
    for (const auto& band : {std::array<int, 3>{200, 60, 60}, {220, 170, 50}, {70, 170, 80}, {50, 160, 190},
                             {60, 80, 200}, {170, 70, 180}}) {
        if (std::abs(p[0] - band[0]) <= 3 && std::abs(p[1] - band[1]) <= 3 && std::abs(p[2] - band[2]) <= 3) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(CameraFeedTest, HeadlessRunsShowTheSyntheticCameraFillingTheViewTheSameEachTime) {
    const std::string script = ToTheCamera(R"({"waitFor": "cameraStarted"}, {"frames": 10},
        {"screenshot": "first.png"}, {"dump": "first.json"})");
    ASSERT_EQ(Run("", script), 0) << Err();
    fs::rename(dir / "first.png", dir / "again.png");
    ASSERT_EQ(Run("", script), 0) << Err();
    EXPECT_EQ(ReadFile(dir / "first.png"), ReadFile(dir / "again.png")) << "a headless run repeats exactly";
    EXPECT_EQ(Log().find("error: "), std::string::npos) << Log();

    const json camera = CameraOf(dir / "first.json");
    EXPECT_EQ(camera["cameraWidth"], platform::SyntheticCameraTexture::kWidth);
    EXPECT_EQ(camera["cameraHeight"], platform::SyntheticCameraTexture::kHeight);
    EXPECT_EQ(camera["isPlaying"], true);
    EXPECT_EQ(camera["isCameraEnabled"], true);
    EXPECT_EQ(camera["cameraStarted"], true);
    // The 4:3 picture covers the 640 x 232 view of orthographic size 5: 27.59 wide, so 20.69 high.
    EXPECT_NEAR(camera["scale"][0].get<float>(), 10.0f * kWidth / kViewHeight, 1e-3f);
    EXPECT_NEAR(camera["scale"][1].get<float>(), 7.5f * kWidth / kViewHeight, 1e-3f);

    // The picture reaches the view's edges: bands there; the frame number's box in the middle, over the horizon.
    const Picture shot = Load(dir / "first.png");
    for (const auto& [x, y] : {std::pair{kSky.left, kSky.top}, {kSky.right, kSky.top}, {kSky.left, kSky.bottom},
                               {kSky.right, kSky.bottom}}) {
        EXPECT_TRUE(IsBand(shot.At(x, y))) << x << "," << y;
    }
    const std::uint8_t* number = shot.At(kWidth / 2, kViewHeight / 2 - 35);
    EXPECT_TRUE(number[0] == 0 || number[0] == 255) << int(number[0]);
}

TEST_F(CameraFeedTest, AVideoFilePlaysUprightAndMovesOn) {
    const fs::path clip = MakeClip();
    // The first screenshot is taken once the camera has started and the second after five waits
    // for a camera frame, so the clip has had time to scroll in between.
    ASSERT_EQ(Run("--camera-file '" + clip.string() + "'",
                  ToTheCamera(R"({"waitFor": "cameraStarted"}, {"screenshot": "first.png"}, {"dump": "first.json"},
                  {"waitFor": "cameraFrame"}, {"waitFor": "cameraFrame"}, {"waitFor": "cameraFrame"},
                  {"waitFor": "cameraFrame"}, {"waitFor": "cameraFrame"}, {"screenshot": "later.png"})")),
              0)
        << Err();
    const json camera = CameraOf(dir / "first.json");
    EXPECT_EQ(camera["cameraWidth"], 320);
    EXPECT_EQ(camera["cameraHeight"], 240);
    EXPECT_EQ(camera["isPlaying"], true);

    // The colour bars fill the upper part of the picture: pure colours (blurred only where two bars meet), not the
    // dark blocks and noise of the lower part, which a picture upside down would show there.
    const Picture first = Load(dir / "first.png");
    const Picture later = Load(dir / "later.png");
    const ViewBox view = kSky;
    const auto pure = [](const std::uint8_t* p) {
        // Pure means that each of the three colour channels is either below 40 or above 150. (180,
        // 16, 180) passes, while (100, 100, 100) does not.
        return std::all_of(p, p + 3, [](std::uint8_t c) { return c < 40 || c > 150; });
    };
    int sampled = 0;
    int pureFirst = 0;
    int pureLater = 0;
    int moved = 0;
    // Ten rows, y = 60 to 87, with 209 points each make 2090 samples. More than 1881 of them must
    // be pure, which leaves room for the blurred edges between bars.
    for (int y = view.top; y < view.top + 30; y += 3) {
        for (int x = view.left + 2; x < view.right - 2; x += 3) {
            ++sampled;
            pureFirst += pure(first.At(x, y));
            pureLater += pure(later.At(x, y));
            // Compares red, green and blue and leaves out alpha. Inside a wide bar the colour can
            // stay the same while the bars move, so only a small number of changed points is asked
            // for.
            moved += std::memcmp(first.At(x, y), later.At(x, y), 3) != 0;
        }
    }
    EXPECT_GT(pureFirst, sampled * 9 / 10) << "of " << sampled;
    EXPECT_GT(pureLater, sampled * 9 / 10) << "of " << sampled;
    EXPECT_GT(moved, 20) << "the bars scroll: the picture moved on between the screenshots";
}

TEST_F(CameraFeedTest, RefusedMissingAndAbsentCamerasShowThePlaceholderWithOneLine) {
    struct Case {
        const char* what;
        std::string args;
        std::string steps;
        std::string line;
    };
    const Case cases[] = {
        {"refused", "--deny camera", R"({"frames": 30})", "info: カメラの使用が許可されていない"},
        {"no such camera", "--camera 'No such camera'", R"({"frames": 30})", "info: カメラのデバイスがない"},
        {"no camera", "", R"({"camera": "none"}, {"frames": 30})", "info: カメラのデバイスがない"},
        {"missing file", "", R"({"camera": "file:gone.webm"}, {"frames": 30})",
         "error: WebCamera:no video file \"gone.webm\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "data");
        // The first frames of the screen pass before the camera starts, so a switch comes before its start.
        ASSERT_EQ(Run(c.args, R"([{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 2},
                  {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton1"}, )" +
                                  c.steps + R"(, {"screenshot": "shot.png"}, {"dump": "shot.json"}, {"quit": true}])"),
                  0)
            << Err();
        const std::string log = Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(log.find("Camera Start:"), std::string::npos) << log;
        const json camera = CameraOf(dir / "shot.json");
        EXPECT_EQ(camera["isCameraEnabled"], false);
        EXPECT_EQ(camera["isPlaying"], false);
        const Picture shot = Load(dir / "shot.png");
        const std::uint8_t* p = shot.At(kSky.left, kSky.top);
        // The window's own colour, (0.27, 0.3, 0.33).
        EXPECT_NEAR(p[0], 69, 1);
        EXPECT_NEAR(p[1], 77, 1);
        EXPECT_NEAR(p[2], 84, 1);
    }
    EXPECT_EQ(Run("--camera-file gone.webm", "[]"), 1);
    EXPECT_NE(Err().find("--camera-file: no video file \"gone.webm\""), std::string::npos) << Err();
}

TEST_F(CameraFeedTest, TheMapAloneLeavesTheCameraOff) {
    // Calls the base class's Run to leave out --split ar, so the map is shown without a camera
    // view.
    ASSERT_EQ(ScriptedAppTest::Run("--tile-host http://127.0.0.1:9", ToTheCamera(R"({"frames": 10}, {"dump": "shot.json"})")),
              0)
        << Err();
    EXPECT_EQ(CameraOf(dir / "shot.json")["isCameraEnabled"], false);
    // Switching the camera needs a view that shows it; without one the step fails and so does the
    // run.
    EXPECT_EQ(ScriptedAppTest::Run("--tile-host http://127.0.0.1:9", ToTheCamera(R"({"camera": "synthetic"})")), 1);
    EXPECT_NE(Err().find("no camera view shows"), std::string::npos) << Err();
}

TEST_F(CameraFeedTest, ASwitchedSourceRestartsTheFeedAndAWithdrawnPermissionStopsIt) {
    // One run passes through three states, each with its own dump: no camera, a synthetic one that
    // has started, and a denied one. The few frames after the denial give the application time to
    // react before the dump.
    ASSERT_EQ(Run("--camera none", ToTheCamera(R"({"frames": 10}, {"dump": "none.json"}, {"camera": "synthetic"},
                  {"waitFor": "cameraStarted"}, {"dump": "synthetic.json"}, {"camera": "denied"}, {"frames": 3},
                  {"dump": "denied.json"})")),
              0)
        << Err();
    EXPECT_EQ(CameraOf(dir / "none.json")["isCameraEnabled"], false);
    EXPECT_EQ(CameraOf(dir / "synthetic.json")["isPlaying"], true);
    EXPECT_EQ(CameraOf(dir / "denied.json")["isPlaying"], false);
    EXPECT_NE(Log().find("カメラの使用が許可されていない"), std::string::npos);
}

/*
 * Drives ARCameraController with fake camera devices, a settable permission service and a fixed
 * orientation and platform, and checks what it requests, shows, logs and raises. A test prepares
 * the fakes, calls Build to create the camera and the quad, runs one idle frame, calls StartCamera
 * and then pumps frames, because the start completes over later frames and not inside the call.
 * Results are read from the controller's fields, the quad's renderer and transform, the list of
 * opened requests and the captured log. CoverScale is static and is tested by itself from a table.
 */
#include "ar_view/ARCameraController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/services/DesktopPermissions.h"
#include "platform/services/FixedScreenOrientation.h"
#include "support/DeviceFixture.h"
#include "support/FakeCamera.h"
#include "support/LogCapture.h"

using namespace platform;
using QUVO_Base::ARCameraController;
using testsupport::LogCapture;

namespace {

// An orthographic camera looking at the quad that carries the controller, on a screen of the given size.
class ARCameraControllerTest : public ::testing::Test {
  protected:
    // Adds new objects to the same engine on each call, so a test that builds twice destroys the
    // earlier pair first. The current devices pointer goes into cameraPlatform here; a test that
    // wants another device set must replace it before calling. The started counter is not reset.
    void Build(RuntimePlatform runtime = RuntimePlatform::Linux,
               ScreenOrientation orientation = ScreenOrientation::LandscapeLeft, int screenW = 1280,
               int screenH = 720) {
        engine.screen().SetSize(screenW, screenH);
        camera = &engine.scene().CreateObject("Camera").AddComponent<Camera>();
        camera->orthographic = true;
        auto& quad = engine.scene().CreateObject("Quad");
        quad.transform().SetLocalPosition({0, 0, 1});
        quadRenderer = &quad.AddComponent<MeshRenderer>();
        quadRenderer->material = Material::Create("Unlit/Texture");
        controller = &quad.AddComponent<ARCameraController>();
        controller->targetCamera = camera;
        controller->cameraPlatform = {devices, permissions, std::make_shared<FixedScreenOrientation>(orientation),
                                      std::make_shared<testsupport::FixedPlatformInfo>(runtime)};
        controller->OnCameraStarted.Subscribe([this] { ++started; });
    }

    // The platform pumps the stream before the scene's per-frame hooks.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // last is still null until a device has been opened, for example in the idle frame
            // before StartCamera.
            if (devices->last) devices->last->Update();
            engine.RunFrame(1.0 / 30.0);
        }
    }

    Engine engine;
    std::shared_ptr<artest::FakeCameraDevices> devices = std::make_shared<artest::FakeCameraDevices>();
    // The empty set refuses nothing: tests that do not call SetGranted get their camera.
    std::shared_ptr<DesktopPermissions> permissions =
        std::make_shared<DesktopPermissions>(std::set<DevicePermission>{});
    // These three point into the engine's scene. They dangle after DestroyImmediate until the next
    // Build sets them again.
    Camera* camera = nullptr;
    MeshRenderer* quadRenderer = nullptr;
    ARCameraController* controller = nullptr;
    int started = 0;
};

// Compares with a tolerance, since the expected values are rounded decimals, such as 17.777779 for
// 160 / 9.
void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

// Portrait and landscape views, pictures wider and narrower than the view, quarter turns, the iOS mirror.
TEST(ARCameraControllerScaleTest, ThePictureCoversTheViewWithoutDistortion) {
    struct Case {
        float viewW, viewH;
        int camW, camH, angle;
        bool flipY;
        Vector3 scale;
    };
    // The scale is given in the quad's own axes, before it is turned. In the first case the 1280 x
    // 720 picture shows as 9:16; filling the height of 10 makes it 5.625 wide, enough for a view 5
    // wide, so x is 10 and y is 5.625. Without the turn the same view needs 10 * 16 / 9 = 17.78 of
    // width.
    const Case cases[] = {
        {5, 10, 1280, 720, 90, false, {10, 5.625f, 1}},
        {5, 10, 1280, 720, 270, false, {10, 5.625f, 1}},
        {5, 10, 1280, 720, 0, false, {17.777779f, 10, 1}},
        {16, 9, 1280, 720, 0, false, {16, 9, 1}},
        {16, 9, 640, 480, 0, false, {16, 12, 1}},
        {16, 9, 640, 480, 180, false, {16, 12, 1}},
        {16, 9, 1280, 720, 90, false, {28.444445f, 16, 1}},
        {16, 9, 640, 480, 0, true, {16, -12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.camW) + "x" + std::to_string(c.camH) + " at " + std::to_string(c.angle) +
                     " on " + std::to_string(c.viewW) + "x" + std::to_string(c.viewH));
        const Vector3 scale = ARCameraController::CoverScale(c.viewW, c.viewH, c.camW, c.camH, c.angle, c.flipY);
        ExpectVector(scale, c.scale);
        // Turned upright, the picture keeps its aspect and covers the view in both directions.
        const bool quarter = c.angle == 90 || c.angle == 270;
        // After a quarter turn the quad's y axis spans the view's width and its x axis the height,
        // so the two are swapped. The absolute value is for the mirrored case, where y is -12 but
        // still covers 12 units.
        const float shownW = quarter ? scale.y : scale.x;
        const float shownH = std::abs(quarter ? scale.x : scale.y);
        const float upright = quarter ? float(c.camH) / float(c.camW) : float(c.camW) / float(c.camH);
        EXPECT_NEAR(shownW / shownH, upright, 1e-4f);
        // The small allowance accepts a side that meets the view exactly but is rounded to just
        // below it.
        EXPECT_GE(shownW + 1e-4f, c.viewW);
        EXPECT_GE(shownH + 1e-4f, c.viewH);
    }
}

// In these cases the request has the long side first whatever the orientation: 750 x 1334 is asked
// for as 1334 x 750. The Android cases also halve both sides, dropping the remainder, and lower
// the rate to 20: 2161 x 1081 gives 1080 x 540, the same as 1080 x 2160.
TEST_F(ARCameraControllerTest, RequestFollowsTheViewThePlatformAndTheOrientation) {
    struct Case {
        RuntimePlatform runtime;
        ScreenOrientation orientation;
        int screenW, screenH;
        artest::FakeCameraDevices::Request request;
    };
    const Case cases[] = {
        {RuntimePlatform::Linux, ScreenOrientation::LandscapeLeft, 1280, 720, {"Back camera", 1280, 720, 30}},
        {RuntimePlatform::Android, ScreenOrientation::Portrait, 1080, 2160, {"Back camera", 1080, 540, 20}},
        {RuntimePlatform::Android, ScreenOrientation::LandscapeRight, 2161, 1081, {"Back camera", 1080, 540, 20}},
        {RuntimePlatform::IOS, ScreenOrientation::PortraitUpsideDown, 750, 1334, {"Back camera", 1334, 750, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        // A new device set starts with an empty opened list, so the size check below counts this
        // case alone.
        devices = std::make_shared<artest::FakeCameraDevices>();
        Build(c.runtime, c.orientation, c.screenW, c.screenH);
        Frames(1);
        controller->StartCamera();
        Frames(2);
        ASSERT_EQ(devices->opened.size(), 1u);
        EXPECT_EQ(devices->opened[0], c.request);
        EXPECT_EQ(controller->requestFps, c.request.fps);
        // The cases share one engine. Without this the old controller would go on running in the
        // frames of the next case.
        Scene::DestroyImmediate(controller->sceneObject());
        Scene::DestroyImmediate(camera->sceneObject());
    }
}

TEST_F(ARCameraControllerTest, FirstFramesShowTheQuadScaledAndRaiseOnCameraStartedOnce) {
    // The delivered size differs from the 1280 x 720 asked for, so the checks can tell which of
    // the two reaches the fields and the scale.
    devices->deliverWidth = 640;
    devices->deliverHeight = 480;
    Build();
    Frames(1);
    EXPECT_FALSE(quadRenderer->enabled());  // nothing plays yet
    controller->StartCamera();
    EXPECT_EQ(started, 0);
    Frames(5);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(controller->isCameraEnabled);
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_EQ(controller->cameraWidth, 640);  // what the camera delivers, not what was asked
    EXPECT_EQ(controller->cameraHeight, 480);
    EXPECT_TRUE(quadRenderer->enabled());
    EXPECT_EQ(quadRenderer->material->mainTexture, devices->last->Texture());
    // A 16:9 view of orthographic size 5 is 17.78 x 10 units; the 4:3 picture covers it 17.78 wide.
    ExpectVector(controller->transform().localScale(), {17.777779f, 13.333334f, 1});
    EXPECT_TRUE(LogCapture::Current().Contains("camW:1280, camH=720 requestFps=30"));
    // camOrg is the size that was asked for and camTex the size of the delivered picture.
    EXPECT_TRUE(LogCapture::Current().Contains("UpdateCameraSize:LandscapeLeft, camOrg=1280,720: camTex=640,480"));

    // Reopening at another size neither raises the event again nor loses the picture.
    controller->UpdateCameraSize();
    // The second open makes last another stream, so the material has to be given the new texture;
    // otherwise the quad would keep showing the old one.
    Frames(5);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(devices->opened.size(), 2u);
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_EQ(quadRenderer->material->mainTexture, devices->last->Texture());
}

// An open stream counts as playing before it has delivered a real picture, so isPlaying alone does
// not mean there is something to show. The quad stays hidden, and neither the event nor the size
// line comes, even after 100 frames.
TEST_F(ARCameraControllerTest, ACameraStuckOnThePlaceholderKeepsTheRoutineWaiting) {
    devices->holdFrames = true;
    Build();
    Frames(1);
    controller->StartCamera();
    Frames(100);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_FALSE(quadRenderer->enabled());
    EXPECT_FALSE(LogCapture::Current().Contains("camW:"));
}

TEST_F(ARCameraControllerTest, RefusalNoDeviceAndAFailedOpenEachEndTheStartWithItsLine) {
    struct Case {
        const char* what;
        bool refused;
        bool noDevice;
        std::string openError;
        const char* line;
    };
    const Case cases[] = {
        {"refused", true, false, "", "カメラの使用が許可されていない"},
        {"no device", false, true, "", "カメラのデバイスがない"},
        {"open fails", false, false, "the device is busy", "WebCamera:the device is busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps a line logged by an earlier case from satisfying the checks of this one.
        LogCapture::Current().Clear();
        devices = std::make_shared<artest::FakeCameraDevices>();
        // Set in both directions because permissions outlives the case: the second case needs back
        // what the first one refused.
        permissions->SetGranted(DevicePermission::Camera, !c.refused);
        if (c.noDevice) devices->names.clear();
        devices->openError = c.openError;
        // The failed open is the one case announced as an expected error, and that has to be done
        // before the frames that log it.
        if (!c.openError.empty()) LogCapture::Current().ExpectError(c.line);
        Build();
        Frames(1);
        controller->StartCamera();
        Frames(5);
        EXPECT_TRUE(LogCapture::Current().Contains(c.line));
        EXPECT_EQ(started, 0);
        EXPECT_FALSE(controller->isCameraEnabled);
        EXPECT_FALSE(controller->isPlaying());
        EXPECT_FALSE(quadRenderer->enabled());
        EXPECT_TRUE(devices->opened.empty());
        // A disabled controller ignores pausing and resuming.
        controller->PauseCamera(false);
        EXPECT_FALSE(LogCapture::Current().Contains("PauseCamera:"));
        Scene::DestroyImmediate(controller->sceneObject());
        Scene::DestroyImmediate(camera->sceneObject());
    }
}

TEST_F(ARCameraControllerTest, ApplicationPauseStopsAndResumesTheCamera) {
    Build();
    Frames(1);
    controller->StartCamera();
    Frames(3);
    ASSERT_TRUE(controller->isPlaying());
    // SetPaused reaches the controller within the call, so no frame is needed before the checks.
    // The first log line gives the playing state as it was before the stop, hence True.
    engine.SetPaused(true);
    EXPECT_FALSE(devices->last->IsPlaying());
    EXPECT_TRUE(LogCapture::Current().Contains("PauseCamera:isPlaying = True :pause=True"));
    EXPECT_TRUE(LogCapture::Current().Contains("PauseCamera:Stop"));
    engine.SetPaused(false);
    EXPECT_TRUE(devices->last->IsPlaying());
    EXPECT_TRUE(LogCapture::Current().Contains("PauseCamera:Play"));

    // Resuming a playing camera and pausing a stopped one only say so.
    LogCapture::Current().Clear();
    controller->PauseCamera(false);
    // Stopped on the device itself, so that the controller finds the camera already stopped when
    // it is asked to pause.
    devices->last->Stop();
    controller->PauseCamera(true);
    // Comparing the whole list shows that no Stop or Play line followed, which is why the log was
    // cleared first.
    EXPECT_EQ(LogCapture::Current().Messages(),
              (std::vector<std::string>{"PauseCamera:isPlaying = True :pause=False",
                                        "PauseCamera:isPlaying = False :pause=True"}));
}

TEST_F(ARCameraControllerTest, AndroidWaitsForThePermissionDialogAcrossAPause) {
    permissions->SetGranted(DevicePermission::Camera, false);
    Build(RuntimePlatform::Android, ScreenOrientation::Portrait, 1080, 2160);
    Frames(1);
    controller->StartCamera();
    Frames(3);
    EXPECT_TRUE(controller->isCheckAndroidPermission);
    // The dialog pauses the application: there is no camera to pause yet. The user allows it and the answer resumes.
    engine.SetPaused(true);
    EXPECT_TRUE(controller->isCheckAndroidPermission);
    permissions->SetGranted(DevicePermission::Camera, true);
    // Resuming ends the wait for the answer inside this call, but the device is opened by the
    // frames that follow, so opened is still empty right after it.
    engine.SetPaused(false);
    EXPECT_FALSE(controller->isCheckAndroidPermission);
    EXPECT_TRUE(devices->opened.empty());
    Frames(3);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(LogCapture::Current().Contains("PauseCamera:"));
}

TEST_F(ARCameraControllerTest, ARotatedPictureTurnsTheQuadAboutTheViewingAxisAndRefitsIt) {
    Build();
    Frames(1);
    controller->StartCamera();
    Frames(3);
    ExpectVector(controller->transform().localScale(), {17.777779f, 10, 1});
    // The angle changes on the running stream without a reopen, and one frame is enough for the
    // controller to notice it.
    devices->last->SetRotationAngle(90);
    Frames(1);
    EXPECT_EQ(controller->prevVideoRotationAngle, 90);
    const Quaternion expected = Quaternion::AngleAxis(90, {0, 0, -1});
    const Quaternion actual = controller->transform().localRotation();
    // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good
    // as 1.
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
    // Turned upright the 1280 x 720 picture is 9:16: 17.78 wide it needs 31.6 of height.
    ExpectVector(controller->transform().localScale(), {31.604939f, 17.777779f, 1});
    EXPECT_TRUE(LogCapture::Current().Contains("CameraRotationAngle:90:"));
}

/*
 * Takes an AR window through hidden, shown, hidden and shown again, using fake camera devices, and
 * checks the picture at each stage. The window reaches the picture through its controller, which
 * opens a device from the fake; the fake records what was opened and keeps the latest device. Time
 * passes through a local helper that updates that device before each engine frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ar_view/ARWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/services/DesktopPermissions.h"
#include "platform/services/FixedScreenOrientation.h"
#include "support/FakeCamera.h"

using namespace platform;
using QUVO_Base::ARCameraController;
using QUVO_Base::ARWindow;

// The window starts the picture when it first shows, pauses it while hidden and resumes it, never reopening it.
TEST(ARWindowCameraTest, TheWindowStartsPausesAndResumesItsPicture) {
    Engine engine;
    engine.screen().SetSize(800, 600);
    auto devices = std::make_shared<artest::FakeCameraDevices>();
    auto& root = engine.scene().CreateObject("ARWindow");
    // The object is made inactive before the window component is added, so the window does not
    // show while its fields are being filled.
    root.SetActive(false);
    auto& window = root.AddComponent<ARWindow>();
    window.windowCamera = &engine.scene().CreateObject("Camera", &root.transform()).AddComponent<Camera>();
    auto& quad = engine.scene().CreateObject("CameraPicture");
    quad.AddComponent<MeshRenderer>().material = Material::Create("Unlit/Texture");
    auto& controller = quad.AddComponent<ARCameraController>();
    controller.targetCamera = window.windowCamera;
    controller.cameraPlatform = {devices, std::make_shared<DesktopPermissions>(std::set<DevicePermission>{}),
                                 std::make_shared<FixedScreenOrientation>(ScreenOrientation::LandscapeLeft), nullptr};
    window.arCameraCtrl = &controller;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Nothing has been opened before the window first shows, so there is no device to
            // update in the first frames.
            if (devices->last) devices->last->Update();
            engine.RunFrame(1.0 / 30.0);
        }
    };

    frames(3);
    EXPECT_TRUE(devices->opened.empty()) << "nothing starts before the window shows";
    window.SetVisibility(true);
    frames(3);
    ASSERT_TRUE(controller.IsCameraStarted());
    EXPECT_EQ(devices->opened.size(), 1u);
    window.SetVisibility(false);
    // No frame runs between hiding and this check, so the pause must happen inside the call; the
    // resume below is checked the same way.
    EXPECT_FALSE(devices->last->IsPlaying());
    frames(3);
    window.SetVisibility(true);
    EXPECT_TRUE(devices->last->IsPlaying());
    frames(3);
    EXPECT_EQ(devices->opened.size(), 1u);
}

/*
 * Drives a simulated device with queued key and pointer input and checks the pose it is steered
 * towards. The fixture attaches the steering component to a scene object, and the device takes its
 * time from the same engine, so every result depends only on the frames a test runs. Queued input
 * is followed by a frame before the target is read.
 */
#include "app/DeviceSteering.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/ISystemInfo.h"

namespace {

using platform::KeyCode;
using platform::Vector2;
using QUVO_Base::DesktopDevice;
using QUVO_Base::DeviceSteering;

class LinuxSystem final : public platform::ISystemInfo {
  public:
    platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }
};

class DeviceSteeringTest : public ::testing::Test {
  protected:
    platform::Engine engine;
    std::shared_ptr<DesktopDevice> device = std::make_shared<DesktopDevice>(
        DesktopDevice::Config{}, [this] { return engine.time().time; }, std::make_shared<LinuxSystem>());

    void SetUp() override { engine.scene().CreateObject("Device").AddComponent<DeviceSteering>().device = device; }
    platform::DevicePose Target() const { return device->device().Target(); }
    // Holds the key for `frames` frames of 1/30 s.
    void Hold(KeyCode key, int frames) {
        engine.input().QueueKey(key, true);
        engine.RunFrames(frames, 1.0 / 30);
        // The release gets a frame of its own, which adds no turn: the expected angles count only
        // `frames`, so 15 frames give 0.5 s of turning.
        engine.input().QueueKey(key, false);
        engine.RunFrame(1.0 / 30);
    }
};

TEST_F(DeviceSteeringTest, ArrowsAndPageKeysTurnTheDeviceAndHomeLevelsIt) {
    Hold(KeyCode::RightArrow, 15);
    EXPECT_NEAR(Target().heading, DeviceSteering::kKeyRate * 0.5f, 1e-3f);
    Hold(KeyCode::LeftArrow, 30);
    // From +0.5 s of turning, 30 frames back give -0.5 s, and the heading wraps below zero to 360
    // minus that angle.
    EXPECT_NEAR(Target().heading, 360 - DeviceSteering::kKeyRate * 0.5f, 1e-3f);
    Hold(KeyCode::UpArrow, 6);
    Hold(KeyCode::DownArrow, 3);
    EXPECT_NEAR(Target().pitch, DeviceSteering::kKeyRate * 0.1f, 1e-3f);
    Hold(KeyCode::PageDown, 3);
    EXPECT_NEAR(Target().roll, DeviceSteering::kKeyRate * 0.1f, 1e-3f) << "PageDown rolls clockwise";
    // The pose trails the target, so it gets ten frames to arrive before the exact comparison.
    engine.RunFrames(10, 1.0 / 30);
    EXPECT_EQ(device->device().Pose(), Target()) << "the pose follows";
    Hold(KeyCode::Home, 1);
    EXPECT_EQ(Target(), platform::DevicePose{});
}

TEST_F(DeviceSteeringTest, TheSecondaryButtonDragTurnsTheDeviceAndThePrimaryOneDoesNot) {
    auto& input = engine.input();
    const auto drag = [&](int button) {
        input.QueuePointerMove({100, 100});
        input.QueueButton(button, true, {100, 100});
        engine.RunFrame(1.0 / 30);
        for (int i = 1; i <= 4; ++i) {
            // Four steps of (20, 10) end at (180, 140), hence the 80 and 40 pixels expected below.
            input.QueuePointerMove(Vector2(100 + 20.0f * i, 100 + 10.0f * i));
            engine.RunFrame(1.0 / 30);
        }
        input.QueueButton(button, false, {180, 140});
        engine.RunFrame(1.0 / 30);
    };
    drag(0);
    EXPECT_EQ(Target(), platform::DevicePose{});
    drag(1);
    EXPECT_NEAR(Target().heading, 80 * DeviceSteering::kDragRate, 1e-3f);
    EXPECT_NEAR(Target().pitch, 40 * DeviceSteering::kDragRate, 1e-3f);
}

}  // namespace

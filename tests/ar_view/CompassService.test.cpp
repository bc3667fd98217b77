/*
 * Checks how the compass and gyroscope services turn raw sensor values into values the view can
 * use. Each case builds a device fixture with scripted sensors, sets readings on it and asks the
 * service from the fixture's repository for the result.
 */
#include "ar_view/CompassService.h"

#include <gtest/gtest.h>

#include <vector>

#include "ar_view/support/DeviceFixture.h"

namespace {

using platform::RuntimePlatform;
using platform::ScreenOrientation;
using platform::Vector3;

TEST(CompassServiceTest, RawVectorFollowsTheScreenOrientationOnAndroidOnly) {
    struct Case {
        RuntimePlatform runtime;
        ScreenOrientation orientation;
        Vector3 expected;
    };
    // Three different components expose swapped axes and wrong signs. On Android, landscape left
    // turns (x, y, z) into (-y, x, z), so (1, 2, 3) becomes (-2, 1, 3); landscape right gives (y,
    // -x, z), and upside down negates x and y. The z component stays as it is.
    const std::vector<Case> cases = {
        {RuntimePlatform::Android, ScreenOrientation::LandscapeLeft, {-2, 1, 3}},
        {RuntimePlatform::Android, ScreenOrientation::LandscapeRight, {2, -1, 3}},
        {RuntimePlatform::Android, ScreenOrientation::PortraitUpsideDown, {-1, -2, 3}},
        {RuntimePlatform::Android, ScreenOrientation::Portrait, {1, 2, 3}},
        {RuntimePlatform::Android, ScreenOrientation::Unknown, {1, 2, 3}},
        {RuntimePlatform::IOS, ScreenOrientation::LandscapeLeft, {1, 2, 3}},
        {RuntimePlatform::Linux, ScreenOrientation::LandscapeLeft, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        testsupport::DeviceFixture device(c.runtime, c.orientation);
        device.sensors->compass.raw = {1, 2, 3};
        EXPECT_EQ(device.repository.CompassSvs()->RawVectorWithOrientation(), c.expected)
            << static_cast<int>(c.runtime) << "/" << static_cast<int>(c.orientation);
    }
}

TEST(CompassServiceTest, HeadingIsTrueOnlyWhilePositioningRuns) {
    testsupport::DeviceFixture device;
    device.sensors->compass.trueHeading = 93;
    device.sensors->compass.magneticHeading = 100;
    auto& compass = *device.repository.CompassSvs();
    // Initializing does not count as running, so the magnetic heading of 100 is returned; the true
    // heading of 93 needs the Running status.
    device.location->status = platform::LocationServiceStatus::Initializing;
    EXPECT_EQ(compass.Heading(), 100);
    device.location->status = platform::LocationServiceStatus::Running;
    EXPECT_EQ(compass.Heading(), 93);
}

TEST(GyroServiceTest, LocalRotationOfADeviceLyingFaceUpLooksDownAndIsTheIdentityWhileOff) {
    testsupport::DeviceFixture device;
    auto& gyro = *device.repository.GyroSvs();
    // The same attitude is used for both halves: switched off, the service returns the identity;
    // switched on, it turns forward to straight down.
    device.sensors->gyroscope.attitude = platform::Quaternion::Identity();
    device.sensors->gyroscope.enabled = false;
    EXPECT_EQ(gyro.LocalRotation(), platform::Quaternion::Identity());
    gyro.SetEnabled(true);
    EXPECT_TRUE(device.sensors->gyroscope.enabled);
    const Vector3 look = gyro.LocalRotation() * Vector3::forward();
    EXPECT_NEAR(look.y, -1, 1e-6f);
}

}  // namespace

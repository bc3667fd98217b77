/*
 * Checks a simulated phone's gyroscope and compass readings against the pose it is given, with an
 * independent phone model as the reference for attitude, gravity and magnetic field. Time comes
 * from a plain number that the tests set by hand, so easing, yaw drift and compass sampling run
 * without waiting. A test fills in the settings, makes a device, switches on the sensors it reads,
 * sets a pose, moves the clock and then reads.
 */
#include "platform/services/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "support/PhoneModel.h"

namespace {

using platform::DevicePose;
using platform::Quaternion;
using platform::SimulatedDevice;
using platform::Vector3;
using testsupport::PhoneModel;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SimulatedDeviceTest : public ::testing::Test {
  protected:
    // Devices read this through a captured pointer to the fixture, so changing it moves time for
    // all the devices of a test at once.
    double now = 0;
    SimulatedDevice::Settings settings;

    SimulatedDevice Make() {
        // The device is built from a local copy, so settings changed later affect only devices
        // made afterwards.
        SimulatedDevice::Settings s = settings;
        return SimulatedDevice([this] { return now; }, s);
    }
};

TEST_F(SimulatedDeviceTest, ReportsWhatAPhoneInThatPoseReports) {
    struct Case {
        DevicePose pose;
        float yawOffset, declination, inclination;
    };
    // The poses include a pitch of 89, where the heading and roll axes nearly coincide, so
    // attitudes are compared as the angle between rotations instead of angle by angle.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0, 0, 49},       {{45, 20, 0}, 37, 0, 49},     {{200, 10, 5}, -80, -7, 49},
        {{310, -60, -30}, 0, 7, 20}, {{90, 89, 170}, 123, 0, -30},
    };
    for (const auto& c : cases) {
        settings.gyroYawOffset = c.yawOffset;
        settings.declination = c.declination;
        settings.inclination = c.inclination;
        now += 1;
        SimulatedDevice device = Make();
        device.gyroscope().SetEnabled(true);
        device.compass().SetEnabled(true);
        device.SetTarget(c.pose);
        PhoneModel phone{c.pose.heading, c.pose.pitch, c.pose.roll, c.yawOffset, c.declination, c.inclination};
        SCOPED_TRACE(::testing::Message() << c.pose.heading << "/" << c.pose.pitch << "/" << c.pose.roll);
        EXPECT_LT(Quaternion::Angle(device.gyroscope().Attitude(), phone.Attitude()), 0.01f);
        ExpectNear(device.gyroscope().Gravity(), phone.Gravity(), 1e-4f);
        ExpectNear(device.compass().RawVector(), phone.MagneticField(), 1e-3f);
        EXPECT_FLOAT_EQ(device.compass().TrueHeading(), c.pose.heading);
        // Adding 360 before fmod keeps the result from going negative when the heading is smaller
        // than the declination. For heading 200 and declination -7 it gives 567 mod 360 = 207.
        EXPECT_NEAR(device.compass().MagneticHeading(), std::fmod(c.pose.heading - c.declination + 360, 360), 1e-3f);
    }
}

TEST_F(SimulatedDeviceTest, EasesToItsTargetTheShorterWay) {
    SimulatedDevice device = Make();
    device.SetTarget({350, 10, -170});
    device.SetTarget({370, 50, 530}, 2.0);  // 10 degrees, 50 up, roll 170
    EXPECT_EQ(device.Target(), (DevicePose{10, 50, 170}));
    now = 1;
    const DevicePose half = device.Pose();
    // From 350 to 10 the shorter way is 20 degrees up through north, so halfway is 0, where plain
    // averaging would give 180. Roll goes from -170 down 20 degrees to 170 and is reported as 180
    // at the seam, not -180.
    EXPECT_NEAR(half.heading, 0, 1e-3f);
    EXPECT_NEAR(half.pitch, 30, 1e-3f);
    EXPECT_NEAR(half.roll, 180, 1e-3f);
    now = 2;
    EXPECT_EQ(device.Pose(), device.Target());
    device.SetTarget({0, 120, 0});
    EXPECT_EQ(device.Pose().pitch, 90) << "pitch ends straight up";
}

TEST_F(SimulatedDeviceTest, CompassSamplesTenTimesASecondWhileOn) {
    SimulatedDevice device = Make();
    std::set<double> samples;
    for (int frame = 0; frame <= 60; ++frame) {
        now = frame / 30.0;
        samples.insert(device.compass().Timestamp());
    }
    EXPECT_EQ(samples, std::set<double>{0.0}) << "an idle compass gives nothing";
    device.compass().SetEnabled(true);
    for (int frame = 60; frame < 90; ++frame) {
        now = frame / 30.0;
        samples.insert(device.compass().Timestamp());
    }
    // The clock runs from 2.0 to just under 3.0 in steps of 1/30, so a new sample comes every
    // third frame: ten timestamps, plus the 0 kept from the idle loop.
    EXPECT_EQ(samples.size(), 11u);
}

TEST_F(SimulatedDeviceTest, GyroscopeYawDriftsWhileTheCompassStaysTrue) {
    settings.gyroYawOffset = 10;
    settings.gyroYawDrift = 2;
    SimulatedDevice device = Make();
    device.gyroscope().SetEnabled(true);
    device.compass().SetEnabled(true);
    const Quaternion start = device.gyroscope().Attitude();
    const Vector3 field = device.compass().RawVector();
    now = 5;
    // Both attitudes contain the fixed offset of 10, which cancels out; the angle left is the
    // drift, 2 degrees a second over 5 seconds.
    EXPECT_NEAR(Quaternion::Angle(start, device.gyroscope().Attitude()), 10, 1e-3f);
    ExpectNear(device.compass().RawVector(), field, 1e-4f);
}

TEST_F(SimulatedDeviceTest, NoiseIsSeededAndOffByDefault) {
    settings.compassNoise = 0.5f;
    settings.noiseSeed = 7;
    SimulatedDevice first = Make(), second = Make();
    // The seed stays at 7, so the noise level is all that sets this device apart from the other
    // two.
    settings.compassNoise = 0;
    SimulatedDevice quiet = Make();
    for (auto* device : {&first, &second, &quiet}) device->compass().SetEnabled(true);
    EXPECT_EQ(first.compass().RawVector(), second.compass().RawVector());
    EXPECT_NE(first.compass().RawVector(), quiet.compass().RawVector());
    EXPECT_LT(Vector3::Distance(first.compass().RawVector(), quiet.compass().RawVector()), 5.0f);
}

TEST_F(SimulatedDeviceTest, AnIdleGyroscopeGivesNoAttitudeAndReplayedReadingsReplaceTheDerivedOnes) {
    SimulatedDevice device = Make();
    device.SetTarget({90, 0, 0});
    EXPECT_EQ(device.gyroscope().Attitude(), Quaternion::Identity());
    EXPECT_EQ(device.gyroscope().Gravity(), Vector3::zero());
    device.gyroscope().SetEnabled(true);
    device.ReplayAttitude({0, 0, 0.6f, 0.8f});
    device.ReplayGravity({0, -9, 0});
    now = 3;
    // The compass is never switched on here: a replayed field is readable anyway, stamped with the
    // clock at the time of the replay.
    device.ReplayMagneticField({1, 2, 3});
    EXPECT_EQ(device.gyroscope().Attitude(), Quaternion(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(device.gyroscope().Gravity(), Vector3(0, -9, 0));
    EXPECT_EQ(device.compass().RawVector(), Vector3(1, 2, 3));
    EXPECT_EQ(device.compass().Timestamp(), 3);
}

// Iron nearby adds a horizontal field at right angles to magnetic north: the field turns, grows, and the headings
// derived from it turn along, from the next sample on.
TEST_F(SimulatedDeviceTest, AMagneticDisturbanceTurnsTheFieldAndItsHeadingsFromTheNextSample) {
    SimulatedDevice device = Make();
    device.compass().SetEnabled(true);
    device.SetTarget({30, 10, 5});
    const Vector3 calm = device.compass().RawVector();
    device.SetMagDisturbance(40);
    EXPECT_EQ(device.compass().RawVector(), calm) << "the sample taken stays";
    now = 0.1;
    const float horizontal = 46 * std::cos(PhoneModel::Rad(49)), vertical = 46 * std::sin(PhoneModel::Rad(49));
    // A field added at right angles leaves the old horizontal part as one leg of a triangle and
    // the new one as its hypotenuse. About 30.2 / cos 40 gives 39.4, while the vertical part stays
    // at 34.7, so the strength rises from 46 to about 52.5.
    const float turned = horizontal / std::cos(PhoneModel::Rad(40));
    PhoneModel disturbed{30, 10, 5, 0, 40};
    disturbed.inclination = std::atan2(vertical, turned) * 180 / 3.14159265f;
    disturbed.fieldStrength = std::hypot(vertical, turned);
    ExpectNear(device.compass().RawVector(), disturbed.MagneticField(), 1e-3f);
    EXPECT_GT(device.compass().RawVector().Magnitude(), calm.Magnitude() + 5) << "the field grows";
    // 30 - 40 wraps to 350. The declination setting is 0 here, so both headings agree.
    EXPECT_NEAR(device.compass().TrueHeading(), 350, 1e-3f);
    EXPECT_NEAR(device.compass().MagneticHeading(), 350, 1e-3f);

    device.SetMagDisturbance(-200);
    EXPECT_EQ(device.settings().magDisturbance, -SimulatedDevice::kMaxMagDisturbance);
    device.SetMagDisturbance(0);
    // The next sample is due 0.1 after the last; without this step the disturbed one would still
    // be read.
    now = 0.2;
    ExpectNear(device.compass().RawVector(), calm, 1e-4f);
}

}  // namespace

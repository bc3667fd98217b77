/*
 * Checks the fusion of gyroscope and compass into one device rotation. The gyroscope gives a quick
 * attitude whose yaw has an arbitrary offset; gravity and the magnetic field give north, from
 * which a correction for that offset is found. Each read applies the correction and moves it
 * towards its latest target, so the number of reads matters, not the time passed. A phone model
 * produces consistent sensor values for a pose and also the true rotation to compare with.
 */
#include "ar_view/DevicesServiceRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ar_view/support/DeviceFixture.h"
#include "support/PhoneModel.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
using testsupport::DeviceFixture;
using testsupport::PhoneModel;

constexpr float kRad2Deg = 180.0f / 3.14159265358979f;

// Measured from +z towards +x and brought into 0 to 360 degrees: a vector along -x gives -90 from
// atan2 and so 270.
float Bearing(Vector3 v) {
    const float degrees = std::atan2(v.x, v.z) * kRad2Deg;
    return degrees < 0 ? degrees + 360.0f : degrees;
}
// Rounding can push y of a normalized vector slightly past 1, where asin would return NaN, hence
// the clamp.
float Elevation(Vector3 v) { return std::asin(std::clamp(v.Normalized().y, -1.0f, 1.0f)) * kRad2Deg; }
// The remainder takes the short way round the circle: 359 and 1 differ by 2 degrees, not 358.
float HeadingError(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// The phone reports its pose and the compass gives a new sample.
void Hold(DeviceFixture& device, const PhoneModel& phone) {
    auto& sensors = *device.sensors;
    sensors.gyroscope.attitude = phone.Attitude();
    sensors.gyroscope.gravity = phone.Gravity();
    sensors.compass.raw = phone.MagneticField();
    // The timestamp must move on, because a compass value with an unchanged timestamp is not taken
    // as a new sample.
    sensors.compass.timestamp += 0.1;
}

Quaternion Read(DeviceFixture& device, int reads) {
    Quaternion q;
    for (int i = 0; i < reads; ++i) q = device.repository.CompassGyroLocalRotation();
    return q;
}

// The rotation the phone's true orientation asks for: its camera and screen up in the scene's axes.
Quaternion Truth(const PhoneModel& phone) {
    return Quaternion::LookRotation(PhoneModel::ToScene(phone.BackCamera()), PhoneModel::ToScene(phone.ScreenUp()));
}

struct PoseCase {
    float heading, pitch, roll, gyroYawOffset;
};

TEST(DevicesServiceRepositoryTest, FusionTurnsForwardToThePoseWhateverTheGyroscopesYaw) {
    const std::vector<PoseCase> cases = {
        {0, 0, 0, 0},     {45, 20, 0, 0},   {200, 10, 5, 0},      {0, 0, 0, 37},
        {45, 20, 0, -80}, {200, 10, 5, 37}, {310, -30, -12, -80}, {90, 60, 170, 123},
    };
    for (const auto& c : cases) {
        DeviceFixture device;
        const PhoneModel phone{c.heading, c.pitch, c.roll, c.gyroYawOffset};
        Hold(device, phone);
        // A gap below 45 degrees shrinks by 0.98 per read, so 400 reads leave about 0.0003 of it,
        // at most some 0.014 degrees, far inside the tolerance.
        const Quaternion fused = Read(device, 400);
        const Vector3 forward = fused * Vector3::forward();
        SCOPED_TRACE(::testing::Message() << "pose " << c.heading << "/" << c.pitch << "/" << c.roll << " yaw offset "
                                          << c.gyroYawOffset << ", fused " << fused.ToString());
        EXPECT_LT(HeadingError(Bearing(forward), c.heading), 0.5f);
        EXPECT_NEAR(Elevation(forward), c.pitch, 0.5f);
        EXPECT_LT(Quaternion::Angle(fused, Truth(phone)), 0.5f) << "the screen's up, so the roll, is right too";
    }
}

TEST(DevicesServiceRepositoryTest, FusionIsRelativeToMagneticNorth) {
    DeviceFixture device;
    PhoneModel phone{100, 5, 0, 20};
    // With a declination of -7 the heading of 100 from true north is 100 + 7 = 107 from magnetic
    // north.
    phone.declination = -7;
    Hold(device, phone);
    EXPECT_LT(HeadingError(Bearing(Read(device, 400) * Vector3::forward()), 107), 0.5f);
}

// After the gyroscope's yaw moves by `drift` degrees under a steady device, the correction closes the gap.
class DriftTest : public ::testing::Test {
  protected:
    DeviceFixture device;
    PhoneModel phone{45, 20, 0, 10};

    void SetUp() override {
        Hold(device, phone);
        Read(device, 1);  // the first sample is far from the identity: applied at once
        // The gap must be closed before a test begins, so that the angle it measures comes from
        // its own drift alone.
        ASSERT_LT(Quaternion::Angle(Read(device, 1), Truth(phone)), 0.01f);
    }
    void Drift(float degrees) {
        phone.gyroYawOffset += degrees;
        Hold(device, phone);
    }
};

TEST_F(DriftTest, RemainingAngleShrinksByTheFactorPointNinetyEightPerRead) {
    // One compass sample serves all the reads that follow: the correction keeps moving to its
    // target without new samples, from 30 to 29.4, then 28.8 and so on.
    Drift(30);
    float expected = 30;
    for (int read = 1; read <= 60; ++read) {
        expected *= 0.98f;
        const float remaining = Quaternion::Angle(Read(device, 1), Truth(phone));
        ASSERT_NEAR(remaining, expected, 0.02f) << "read " << read;
    }
}

TEST_F(DriftTest, CorrectionsOfFortyFiveDegreesOrMoreJumpAndSmallerOnesSmooth) {
    Drift(44.9f);
    EXPECT_NEAR(Quaternion::Angle(Read(device, 1), Truth(phone)), 44.9f * 0.98f, 0.05f);
    // These reads leave about 0.014 degrees of the gap, in the same direction as the next drift,
    // so that drift of 45 still reaches the limit for a jump.
    Read(device, 400);
    Drift(45.0f);
    EXPECT_LT(Quaternion::Angle(Read(device, 1), Truth(phone)), 0.01f);
    Drift(-90);
    EXPECT_LT(Quaternion::Angle(Read(device, 1), Truth(phone)), 0.01f);
}

TEST_F(DriftTest, SamplesWithoutADirectionKeepTheLastTarget) {
    Drift(30);
    const float before = Quaternion::Angle(Read(device, 1), Truth(phone));
    // Gravity gone; then a field straight along gravity: neither gives a north.
    device.sensors->gyroscope.gravity = Vector3::zero();
    // The new timestamp makes the service look at this sample, so it is the missing direction that
    // gets it rejected. The smoothing still goes on towards the old target: 29.4, then 28.8, then
    // 28.2 degrees.
    device.sensors->compass.timestamp += 0.1;
    const float afterZeroGravity = Quaternion::Angle(Read(device, 1), Truth(phone));
    device.sensors->gyroscope.gravity = phone.Gravity();
    device.sensors->compass.raw = phone.Gravity() * 40.0f;
    device.sensors->compass.timestamp += 0.1;
    const Quaternion afterVerticalField = Read(device, 1);
    EXPECT_FALSE(afterVerticalField.IsNaN());
    EXPECT_NEAR(afterZeroGravity, before * 0.98f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(afterVerticalField, Truth(phone)), before * 0.98f * 0.98f, 0.02f);
}

TEST_F(DriftTest, ASampleWithoutANewTimestampIsNotUsed) {
    phone.gyroYawOffset += 30;
    device.sensors->gyroscope.attitude = phone.Attitude();
    // This field points elsewhere and would change the correction if it were used; the timestamp
    // is deliberately left as it was.
    device.sensors->compass.raw = Vector3(5, 0, 0);
    // The old correction still applies: the device seems turned by the drift.
    EXPECT_NEAR(Quaternion::Angle(Read(device, 1), Truth(phone)), 30, 0.05f);
}

TEST(DevicesServiceRepositoryTest, WithoutCompassSamplesTheResultIsTheConvertedAttitude) {
    DeviceFixture device;
    const PhoneModel phone{120, 15, 3, 37};
    device.sensors->gyroscope.attitude = phone.Attitude();
    device.sensors->gyroscope.gravity = phone.Gravity();
    device.sensors->compass.raw = phone.MagneticField();
    const Quaternion a = phone.Attitude();
    // The compass timestamp is never advanced, so no correction may creep in over the reads. What
    // remains is the attitude with x and y negated, the change from the sensor's axes to the
    // scene's.
    for (int read = 0; read < 100; ++read) {
        ASSERT_EQ(device.repository.CompassGyroLocalRotation(), Quaternion(-a.x, -a.y, a.z, a.w));
    }
    EXPECT_EQ(device.repository.LastCompassGyroLocalRotation(), Quaternion(-a.x, -a.y, a.z, a.w));
}

TEST(DevicesServiceRepositoryTest, GyroscopeTracksTurnsBetweenCompassSamples) {
    DeviceFixture device;
    PhoneModel phone{10, 0, 0, -80};
    Hold(device, phone);
    Read(device, 400);
    // The device turns; the compass has not sampled yet.
    phone.heading = 70;
    phone.pitch = 25;
    device.sensors->gyroscope.attitude = phone.Attitude();
    device.sensors->gyroscope.gravity = phone.Gravity();
    // A single read must show the whole turn: the attitude is applied directly, and only the yaw
    // correction is smoothed.
    EXPECT_LT(Quaternion::Angle(Read(device, 1), Truth(phone)), 0.5f);
}

}  // namespace

/*
 * Computes gyroscope and compass readings from one simulated pose and the clock. SetTarget stores
 * the start, end and timing of a movement, and Pose works out the present position from them at
 * each call. Gyroscope readings are derived afresh on each read unless a replayed value is set,
 * while compass readings come from a stored sample that Sample renews when the interval has
 * passed. That sample, its time and the noise generator are mutable because reading through a
 * const device may take a new one.
 */
#include "platform/services/SimulatedDevice.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math/Mathf.h"

namespace platform {

namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 in the next step.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Into (-180, 180].
float Wrap180(float degrees) {
    const float wrapped = Wrap360(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

DevicePose Normalized(DevicePose pose) {
    return {Wrap360(pose.heading), std::clamp(pose.pitch, -90.0f, 90.0f), Wrap180(pose.roll)};
}

// Device frame (z out of the screen) and scene axes (z out of the back) differ in the sign of z.
constexpr Vector3 FlipZ(Vector3 v) { return {v.x, v.y, -v.z}; }

}  // namespace

SimulatedDevice::SimulatedDevice(std::function<double()> clock, Settings settings)
    : clock_(std::move(clock)), settings_(settings), noise_(settings.noiseSeed) {
    // The settings were copied as given; going through the setter brings the disturbance within
    // its limits.
    SetMagDisturbance(settings.magDisturbance);
}

void SimulatedDevice::SetMagDisturbance(float degrees) {
    settings_.magDisturbance = std::clamp(degrees, -kMaxMagDisturbance, kMaxMagDisturbance);
}

DevicePose SimulatedDevice::Pose() const {
    const double elapsed = clock_() - easeStart_;
    // Testing the duration first also keeps the division below from meeting 0.
    if (easeSeconds_ <= 0.0 || elapsed >= easeSeconds_) {
        return target_;
    }
    const float f = static_cast<float>(std::max(0.0, elapsed) / easeSeconds_);
    // Wrapping the difference picks the shorter way: from 350 to 10 the difference is -340,
    // wrapped to 20, so halfway is 360, normalized to 0.
    return Normalized({from_.heading + Wrap180(target_.heading - from_.heading) * f,
                       from_.pitch + (target_.pitch - from_.pitch) * f,
                       from_.roll + Wrap180(target_.roll - from_.roll) * f});
}

void SimulatedDevice::SetTarget(DevicePose target, double seconds) {
    // Has to come first, since Pose reads the fields set below. A new target given in mid-movement
    // thus starts from where the device is, without a jump.
    from_ = Pose();
    target_ = Normalized(target);
    easeStart_ = clock_();
    easeSeconds_ = seconds;
}

void SimulatedDevice::ReplayAttitude(Quaternion attitude) { replayedAttitude_ = attitude; }

void SimulatedDevice::ReplayGravity(Vector3 gravity) { replayedGravity_ = gravity; }

void SimulatedDevice::ReplayMagneticField(Vector3 raw) {
    // Never reset here, so from the first replayed field on Sample derives nothing and returns
    // what was stored last.
    replayedField_ = true;
    const DevicePose pose = Pose();
    // The headings come from the pose, not from the raw vector: heading 90 with declination 5
    // gives a magnetic heading of 85.
    sample_ = {raw, pose.heading, Wrap360(pose.heading - settings_.declination), clock_()};
}

Quaternion SimulatedDevice::PoseRotation() const {
    const DevicePose pose = Pose();
    return Quaternion::Euler(-pose.pitch, pose.heading, -pose.roll);
}

// Device frame -> scene axes -> world (x east, y up, z north) -> east-north-up -> the gyroscope's own yaw.
Quaternion SimulatedDevice::DerivedAttitude() const {
    const glm::mat3 flipZ(1, 0, 0, 0, 1, 0, 0, 0, -1);
    // Swaps y and z. This matrix and flipZ each mirror space; together they make a proper
    // rotation, which quat_cast needs, so neither can be dropped alone.
    const glm::mat3 sceneToEnu(1, 0, 0, 0, 0, 1, 0, 1, 0);
    const float yaw = settings_.gyroYawOffset + settings_.gyroYawDrift * static_cast<float>(clock_());
    const glm::mat3 gyroYaw(glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 0, 1)));
    const glm::mat3 attitude = gyroYaw * sceneToEnu * glm::mat3_cast(PoseRotation().ToGlm()) * flipZ;
    return Quaternion(glm::normalize(glm::quat_cast(attitude)));
}

// World down turned into the device's frame. The gyroscope's yaw offset and drift do not enter,
// unlike in the attitude.
Vector3 SimulatedDevice::DerivedGravity() const { return FlipZ(Quaternion::Inverse(PoseRotation()) * Vector3::down()); }

Quaternion SimulatedDevice::Gyroscope::Attitude() const {
    // Comes before the replayed value, so a disabled gyroscope gives identity even during a
    // replay.
    if (!enabled_) return Quaternion::Identity();
    return device_.replayedAttitude_ ? *device_.replayedAttitude_ : device_.DerivedAttitude();
}

Vector3 SimulatedDevice::Gyroscope::Gravity() const {
    if (!enabled_) return Vector3::zero();
    return device_.replayedGravity_ ? *device_.replayedGravity_ : device_.DerivedGravity();
}

const SimulatedDevice::CompassSample& SimulatedDevice::Sample() const {
    const double now = clock_();
    // The first read is always due. The 1e-9 allowance keeps a clock that adds up rounded steps
    // from missing the interval by a hair.
    const bool due = !lastSampleTime_ || now - *lastSampleTime_ >= settings_.compassIntervalSeconds - 1e-9;
    if (!compass_.Enabled() || replayedField_ || !due) {
        return sample_;
    }
    lastSampleTime_ = now;
    const float declination = settings_.declination * Mathf::Deg2Rad;
    const float inclination = settings_.inclination * Mathf::Deg2Rad;
    const float horizontal = std::cos(inclination) * settings_.fieldStrength;
    // East, up and north parts. With the default settings this is 0, -46 * sin 49° = -34.7 and 46
    // * cos 49° = 30.2 microtesla.
    const Vector3 field = Vector3(std::sin(declination) * std::cos(inclination), -std::sin(inclination),
                                  std::cos(declination) * std::cos(inclination)) *
                          settings_.fieldStrength;
    // At right angles to the horizontal field and tan(angle) times as long, so the sum is turned
    // by just that angle; at 45 degrees both are equally long. The limit of 85 keeps the tangent
    // away from its pole at 90.
    const Vector3 disturbance = Vector3(std::cos(declination), 0.0f, -std::sin(declination)) * horizontal *
                                std::tan(settings_.magDisturbance * Mathf::Deg2Rad);
    Vector3 raw = FlipZ(Quaternion::Inverse(PoseRotation()) * (field + disturbance));
    // normal_distribution requires a deviation above 0, so zero noise has to skip it.
    if (settings_.compassNoise > 0.0f) {
        std::normal_distribution<float> noise(0.0f, settings_.compassNoise);
        raw += Vector3(noise(noise_), noise(noise_), noise(noise_));
    }
    // The headings come from the field, so a disturbance turns them too.
    const float heading = Wrap360(Pose().heading - settings_.magDisturbance);
    // Noise reaches the raw vector but not the headings. Pose heading 10, disturbance 20 and
    // declination 5 give a true heading of 350 and a magnetic one of 345.
    sample_ = {raw, heading, Wrap360(heading - settings_.declination), now};
    return sample_;
}

}  // namespace platform

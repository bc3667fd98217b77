#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "platform/services/DevicePose.h"
#include "platform/services/ICompass.h"
#include "platform/services/IGyroscope.h"

namespace platform {

// The desktop's phone: one pose, eased towards its target on a clock, from which it derives what a phone's
// gyroscope and compass report (in the frame described beside IGyroscope). The compass samples about ten times
// a second; the gyroscope's yaw may be offset and drift, as a real one's does, so the compass correction has work
// to do. Readings replayed from a recording replace the derived ones. Everything is computed on reading, at the
// clock's current time, so the order of readers within a frame does not matter.
class SimulatedDevice {
  public:
    struct Settings {
        // Degrees magnetic north lies east of true north.
        float declination = 0.0f;
        // Degrees the field dips below the horizon.
        float inclination = 49.0f;
        // Microtesla.
        float fieldStrength = 46.0f;
        // Degrees the gyroscope's reference yaw is off at the start, and its drift in degrees per second.
        float gyroYawOffset = 0.0f;
        float gyroYawDrift = 0.0f;
        double compassIntervalSeconds = 0.1;
        // Standard deviation of the noise on each compass sample, in microtesla; 0 for none.
        float compassNoise = 0.0f;
        unsigned noiseSeed = 1;
        // Degrees a magnetic disturbance (iron nearby) turns the field's horizontal part clockwise: it adds a
        // horizontal field at right angles to magnetic north, so the field grows stronger too. Within ±85.
        float magDisturbance = 0.0f;
    };
    static constexpr float kMaxMagDisturbance = 85.0f;

    // clock() gives the current time in seconds; it never goes back.
    explicit SimulatedDevice(std::function<double()> clock) : SimulatedDevice(std::move(clock), Settings{}) {}
    SimulatedDevice(std::function<double()> clock, Settings settings);
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const Settings& settings() const { return settings_; }
    double Now() const { return clock_(); }

    // The pose now, on its way to the target.
    DevicePose Pose() const;
    DevicePose Target() const { return target_; }
    // Eases to the target over `seconds` (linearly, the heading along the shorter way); 0 or less: at once.
    // Pitch is kept within [-90, 90]; heading and roll are taken into [0, 360) and (-180, 180].
    void SetTarget(DevicePose target, double seconds = 0.0);

    // From the next compass sample on; taken within ±kMaxMagDisturbance.
    void SetMagDisturbance(float degrees);

    // Replayed readings: from now on these stand in for what the pose gives.
    void ReplayAttitude(Quaternion attitude);
    void ReplayGravity(Vector3 gravity);
    // A compass sample of the recording, taken now.
    void ReplayMagneticField(Vector3 raw);

    IGyroscope& gyroscope() { return gyroscope_; }
    ICompass& compass() { return compass_; }
    const IGyroscope& gyroscope() const { return gyroscope_; }
    const ICompass& compass() const { return compass_; }

  private:
    class Gyroscope final : public IGyroscope {
      public:
        explicit Gyroscope(const SimulatedDevice& device) : device_(device) {}
        bool Enabled() const override { return enabled_; }
        void SetEnabled(bool enabled) override { enabled_ = enabled; }
        Quaternion Attitude() const override;
        Vector3 Gravity() const override;

      private:
        const SimulatedDevice& device_;
        bool enabled_ = false;
    };
    class Compass final : public ICompass {
      public:
        explicit Compass(const SimulatedDevice& device) : device_(device) {}
        bool Enabled() const override { return enabled_; }
        void SetEnabled(bool enabled) override { enabled_ = enabled; }
        float TrueHeading() const override { return device_.Sample().trueHeading; }
        float MagneticHeading() const override { return device_.Sample().magneticHeading; }
        Vector3 RawVector() const override { return device_.Sample().raw; }
        double Timestamp() const override { return device_.Sample().timestamp; }

      private:
        const SimulatedDevice& device_;
        bool enabled_ = false;
    };
    struct CompassSample {
        Vector3 raw;
        float trueHeading = 0.0f;
        float magneticHeading = 0.0f;
        double timestamp = 0.0;
    };

    // Device (scene axes: x right, y up, z out of the back) to world (x east, y up, z north).
    Quaternion PoseRotation() const;
    Quaternion DerivedAttitude() const;
    Vector3 DerivedGravity() const;
    // The latest compass sample, taking a new one first when one is due.
    const CompassSample& Sample() const;

    std::function<double()> clock_;
    Settings settings_;
    DevicePose from_;
    DevicePose target_;
    double easeStart_ = 0.0;
    double easeSeconds_ = 0.0;
    std::optional<Quaternion> replayedAttitude_;
    std::optional<Vector3> replayedGravity_;
    bool replayedField_ = false;
    Gyroscope gyroscope_{*this};
    Compass compass_{*this};
    mutable CompassSample sample_;
    mutable std::optional<double> lastSampleTime_;
    mutable std::mt19937 noise_;
};

}  // namespace platform

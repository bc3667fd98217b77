#pragma once

#include <memory>
#include <optional>

#include "ar_view/CompassService.h"
#include "ar_view/DeviceLocationService.h"
#include "ar_view/GyroService.h"
#include "platform/core/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/services/DevicePlatform.h"

namespace QUVO_Base {

// The compass, gyroscope and location services, and the device orientation fused from them: the gyroscope's
// attitude, whose yaw is arbitrary and drifts, turned by a correction that the compass and gravity steer towards
// magnetic north. One shared instance for the application's life.
class DevicesServiceRepository {
  public:
    static constexpr float kDesiredAccuracyInMeters = 10.0f;
    static constexpr float kUpdateDistanceInMeters = 10.0f;
    static constexpr float kUpdateIntervalSec = 5.0f;
    // Share of the remaining correction taken at each read.
    static constexpr float kCorrectionSlerp = 0.02f;
    // Degrees from which a correction is applied at once.
    static constexpr float kCorrectionJumpAngle = 45.0f;

    // What a new compass sample did to the correction: how far the correction applied so far lay from the one the
    // sample asks for (the compass's disagreement with the gyroscope), and the field's strength in microtesla.
    struct CorrectionSample {
        float jumpDegrees = 0.0f;
        float fieldStrength = 0.0f;
    };

    // Raised inside the read that takes a new compass sample, before the correction moves towards it.
    platform::Event<CorrectionSample> OnCompassCorrection;

    explicit DevicesServiceRepository(platform::DevicePlatform device) : device_(std::move(device)) {}

    // Creates and initialises the three services; an error reaches the caller.
    void Initialize();

    // Null until Initialize().
    CompassService* CompassSvs() const { return compassSvs_.get(); }
    GyroService* GyroSvs() const { return gyroSvs_.get(); }
    DeviceLocationService* LocationSvs() const { return locationSvs_.get(); }

    // The fused device orientation in the scene frame. Each read advances the smoothing, so it is read once a
    // frame, by the screen that shows it.
    platform::Quaternion CompassGyroLocalRotation();
    // What the last read returned, for those who show it without advancing it; nullopt before the first read.
    std::optional<platform::Quaternion> LastCompassGyroLocalRotation() const { return lastRotation_; }

  private:
    // The platform's right-handed attitude in the scene's left-handed frame.
    static platform::Quaternion ChangeAxis(platform::Quaternion q) { return {-q.x, -q.y, q.z, q.w}; }
    static bool IsNaN(platform::Quaternion q);
    // The correction the latest compass sample asks for; nullopt when gravity or the field's horizontal part is
    // too small to give a direction, or the result is not finite.
    std::optional<platform::Quaternion> CompassCorrection(platform::Quaternion g) const;

    platform::DevicePlatform device_;
    std::unique_ptr<CompassService> compassSvs_;
    std::unique_ptr<GyroService> gyroSvs_;
    std::unique_ptr<DeviceLocationService> locationSvs_;
    double _lastCompassUpdateTime = 0.0;
    platform::Quaternion _correction = platform::Quaternion::Identity();
    platform::Quaternion _targetCorrection = platform::Quaternion::Identity();
    std::optional<platform::Quaternion> lastRotation_;
};

}  // namespace QUVO_Base

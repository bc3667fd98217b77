/*
 * Creates the compass, gyroscope and location services and fuses the first two into one device
 * rotation. The gyroscope gives the attitude at each call; a new compass sample gives a target
 * correction, which the applied correction then approaches. Initialize must run before the fusion,
 * which dereferences the services made there.
 */
#include "ar_view/DevicesServiceRepository.h"

#include <cmath>

#include "shell/LogService.h"

namespace QUVO_Base {

using PelmoLib::LogService;
using platform::Quaternion;
using platform::Vector3;

void DevicesServiceRepository::Initialize() {
    LogService::Log("CompassService:Init");
    compassSvs_ = std::make_unique<CompassService>(*device_.compass, *device_.location, *device_.system,
                                                   *device_.screenOrientation);
    compassSvs_->Initialize();
    LogService::Log("AccelerationService:Init");
    gyroSvs_ = std::make_unique<GyroService>(*device_.gyroscope);
    gyroSvs_->Initialize();
    LogService::Log("DeviceLocationService:Init");
    locationSvs_ = std::make_unique<DeviceLocationService>(*device_.location, kDesiredAccuracyInMeters,
                                                           kUpdateDistanceInMeters, kUpdateIntervalSec);
    locationSvs_->Initialize();
}

// Infinite components count as well, not just NaN.
bool DevicesServiceRepository::IsNaN(Quaternion q) {
    return !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w);
}

std::optional<Quaternion> DevicesServiceRepository::CompassCorrection(Quaternion g) const {
    const Vector3 down = gyroSvs_->Gravity().Normalized();
    const Vector3 m = compassSvs_->RawVectorWithOrientation();
    // Removes the part of the field along gravity. With down (0, -1, 0) and m (3, -4, 0) the dot
    // product is 4, which leaves (3, 0, 0).
    const Vector3 north = m - Vector3::Dot(down, m) * down;
    // A direction needs gravity and a field that is not (nearly) vertical; the rotation would be made up otherwise.
    if (down == Vector3::zero() || !(north.SqrMagnitude() > 1e-6f * m.SqrMagnitude())) {
        return std::nullopt;
    }
    const Quaternion c = ChangeAxis(Quaternion::Inverse(Quaternion::LookRotation(north, -down)));
    const Quaternion t = c * Quaternion::Inverse(g) * Quaternion::Euler(0.0f, 0.0f, 180.0f);
    if (IsNaN(t)) {
        return std::nullopt;
    }
    return t;
}

Quaternion DevicesServiceRepository::CompassGyroLocalRotation() {
    const Quaternion g = ChangeAxis(gyroSvs_->Attitude());
    // Strictly newer, so a reading polled over several frames is handled once.
    const bool sampled = compassSvs_->Timestamp() > _lastCompassUpdateTime;
    if (sampled) {
        _lastCompassUpdateTime = compassSvs_->Timestamp();
        // If no correction can be derived, the previous target stays in force.
        if (const auto target = CompassCorrection(g)) {
            _targetCorrection = *target;
        }
    }
    const float jump = Quaternion::Angle(_correction, _targetCorrection);
    if (sampled) {
        // The jump is taken before the correction moves. A sample that gave no new target is
        // reported too, with the angle to the old one.
        OnCompassCorrection.Raise({jump, compassSvs_->RawVectorWithOrientation().Magnitude()});
    }
    // NaN angles jump too: the comparison is false.
    if (jump < kCorrectionJumpAngle) {
        // Each call closes a fixed fraction of the gap, so the pace depends on how often this
        // method is called.
        _correction = Quaternion::Slerp(_correction, _targetCorrection, kCorrectionSlerp);
    } else {
        _correction = _targetCorrection;
    }
    lastRotation_ = _correction * g;
    return *lastRotation_;
}

}  // namespace QUVO_Base

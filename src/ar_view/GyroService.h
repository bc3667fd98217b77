#pragma once

#include "platform/core/math/Quaternion.h"
#include "platform/services/IGyroscope.h"
#include "shell/ServiceBase.h"

namespace QUVO_Base {

// The gyroscope: every property reads the platform sensor when asked.
class GyroService : public ServiceBase {
  public:
    explicit GyroService(platform::IGyroscope& gyroscope) : gyroscope_(gyroscope) {}

    bool Enabled() const { return gyroscope_.Enabled(); }
    void SetEnabled(bool enabled) { gyroscope_.SetEnabled(enabled); }
    // Right-handed, as the platform gives it.
    platform::Quaternion Attitude() const { return gyroscope_.Attitude(); }
    platform::Vector3 Gravity() const { return gyroscope_.Gravity(); }
    // The gyroscope alone, without the compass: the identity while the gyroscope is off.
    platform::Quaternion LocalRotation() const;

  private:
    platform::IGyroscope& gyroscope_;
};

}  // namespace QUVO_Base

#pragma once

#include "platform/core/math/Vector3.h"
#include "platform/services/ICompass.h"
#include "platform/services/ILocationService.h"
#include "platform/services/IScreenOrientation.h"
#include "platform/services/ISystemInfo.h"
#include "shell/ServiceBase.h"

namespace QUVO_Base {

// The magnetometer and its headings: every property reads the platform sensor when asked.
class CompassService : public ServiceBase {
  public:
    CompassService(platform::ICompass& compass, const platform::ILocationService& location,
                   const platform::ISystemInfo& system, const platform::IScreenOrientation& screen)
        : compass_(compass), location_(location), system_(system), screen_(screen) {}

    bool Enabled() const { return compass_.Enabled(); }
    void SetEnabled(bool enabled) { compass_.SetEnabled(enabled); }
    float TrueHeading() const { return compass_.TrueHeading(); }
    float MagneticHeading() const { return compass_.MagneticHeading(); }
    // True north needs the position: the true heading while positioning runs, else the magnetic one.
    float Heading() const;
    platform::Vector3 RawVector() const { return compass_.RawVector(); }
    // On Android the raw vector turned into the screen's orientation; elsewhere the raw vector.
    platform::Vector3 RawVectorWithOrientation() const;
    double Timestamp() const { return compass_.Timestamp(); }

  private:
    platform::ICompass& compass_;
    const platform::ILocationService& location_;
    const platform::ISystemInfo& system_;
    const platform::IScreenOrientation& screen_;
};

}  // namespace QUVO_Base

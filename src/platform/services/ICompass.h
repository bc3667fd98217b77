#pragma once

#include "platform/core/math/Vector3.h"

namespace platform {

// The magnetometer and the headings derived from it, in the device frame described beside IGyroscope.
class ICompass {
  public:
    virtual ~ICompass() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Degrees clockwise from geographic north and from magnetic north.
    virtual float TrueHeading() const = 0;
    virtual float MagneticHeading() const = 0;
    // Microtesla, device frame.
    virtual Vector3 RawVector() const = 0;
    // Seconds: the time of the latest sample; it grows with each new one.
    virtual double Timestamp() const = 0;
};

}  // namespace platform

#pragma once

#include "platform/services/LocationInfo.h"
#include "platform/services/LocationServiceStatus.h"

namespace platform {

// The device's positioning. Start moves a stopped service to Initializing; the platform moves it on to Running
// once it has a fix, or to Failed. Main thread only.
class ILocationService {
  public:
    virtual ~ILocationService() = default;

    virtual LocationServiceStatus Status() const = 0;
    // Whether the user allows the application to use the location.
    virtual bool IsEnabledByUser() const = 0;
    // Metres; what the caller asks the platform for.
    virtual void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) = 0;
    virtual void Stop() = 0;
    // The latest fix; meaningful while Running.
    virtual LocationInfo LastData() const = 0;
};

}  // namespace platform

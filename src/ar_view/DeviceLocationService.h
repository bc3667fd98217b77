#pragma once

#include <optional>

#include "platform/core/CancellationToken.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/services/ILocationService.h"
#include "platform/services/LocationInfo.h"
#include "shell/ServiceBase.h"

namespace QUVO_Base {

// Satellite positioning, polled on the frame clock: while the updater runs, every updateIntervalSec it raises
// OnLocationUpdated with the platform's latest fix if the platform is running. Main thread only.
class DeviceLocationService : public ServiceBase {
  public:
    DeviceLocationService(platform::ILocationService& location, float desiredAccuracyInMeters,
                          float updateDistanceInMeters, float updateIntervalSec)
        : desiredAccuracyInMeters(desiredAccuracyInMeters),
          updateDistanceInMeters(updateDistanceInMeters),
          updateIntervalSec(updateIntervalSec),
          location_(location) {}
    ~DeviceLocationService() override { DisposeUpdater(); }

    // The last fix delivered; empty until the first.
    const platform::LocationInfo& Location() const { return location; }
    bool HasLocation() const { return hasLocation_; }
    bool IsRunning() const { return location_.Status() == platform::LocationServiceStatus::Running; }
    bool isEnabledByUser() const { return location_.IsEnabledByUser(); }
    platform::LocationServiceStatus Status() const { return location_.Status(); }

    // False when the user has not allowed the location or the platform has failed; otherwise positioning is on
    // and one updater polls it.
    bool StartLocation();
    void StopLocation();
    void Dispose() override;

    platform::Event<const platform::LocationInfo&> OnLocationUpdated;

    const float desiredAccuracyInMeters;
    const float updateDistanceInMeters;
    const float updateIntervalSec;

  private:
    void DisposeUpdater();
    platform::Task<> Update(platform::CancellationToken token);

    platform::ILocationService& location_;
    platform::LocationInfo location;
    bool hasLocation_ = false;
    std::optional<platform::RoutineHandle> updaterDisp;
};

}  // namespace QUVO_Base

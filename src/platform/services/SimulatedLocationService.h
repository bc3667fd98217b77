#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/services/ILocationService.h"
#include "platform/services/LocationTrack.h"

namespace platform {

// The desktop's receiver: started, it stays Initializing for a moment and then runs, giving the track's fix at
// the clock's time. Steps of a script or a replay can force its status, refuse it as the user would, or set its
// fix. Fixes of a route or a point carry the clock's time as their timestamp; those of a log keep their own.
class SimulatedLocationService final : public ILocationService {
  public:
    static constexpr double kDefaultInitializingSeconds = 1.0;

    // clock() gives the current time in seconds.
    SimulatedLocationService(std::function<double()> clock, LocationTrack track,
                             double initializingSeconds = kDefaultInitializingSeconds, bool stampWithClock = true);

    LocationServiceStatus Status() const override;
    bool IsEnabledByUser() const override { return enabledByUser_; }
    // A user who refused the location makes the start fail, as on a phone.
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override;
    void Stop() override { status_ = LocationServiceStatus::Stopped; }
    LocationInfo LastData() const override;

    // "running", "initializing", "failed", "denied" or "stopped"; false for another text. Running and
    // initializing also mean the user allows the location; denied withdraws it and stops the receiver. A forced
    // Initializing lasts until the next change.
    bool Force(std::string_view state);
    static bool IsForcible(std::string_view state);
    // Refused from the start: the user has not allowed the location.
    void Deny() { enabledByUser_ = false; }
    // From now on the receiver is at this place (longitude, latitude).
    void MoveTo(float longitude, float latitude);
    // From now on this fix stands, as delivered.
    void SetFix(const LocationInfo& fix) { fix_ = fix; }
    // Leaves Initializing only when forced: a replay says when it ran.
    void SetReplayed() { replayed_ = true; }

  private:
    std::function<double()> clock_;
    LocationTrack track_;
    double initializingSeconds_;
    bool stampWithClock_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    std::optional<double> runningAt_;
    bool enabledByUser_ = true;
    bool replayed_ = false;
    std::optional<LocationInfo> fix_;
};

}  // namespace platform

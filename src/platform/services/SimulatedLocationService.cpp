/*
 * Plays a location receiver whose status follows from a clock and from forced changes. No timer
 * runs: Start stores the moment from which the receiver counts as running, and Status compares the
 * clock with it, while status_ itself stays Initializing. LastData prefers a fix that was set over
 * the track and does not look at the status.
 */
#include "platform/services/SimulatedLocationService.h"

#include <algorithm>
#include <array>

namespace platform {

SimulatedLocationService::SimulatedLocationService(std::function<double()> clock, LocationTrack track,
                                                   double initializingSeconds, bool stampWithClock)
    : clock_(std::move(clock)),
      track_(std::move(track)),
      initializingSeconds_(initializingSeconds),
      stampWithClock_(stampWithClock) {}

LocationServiceStatus SimulatedLocationService::Status() const {
    if (status_ == LocationServiceStatus::Initializing && runningAt_ && clock_() >= *runningAt_) {
        return LocationServiceStatus::Running;
    }
    return status_;
}

void SimulatedLocationService::Start(float, float) {
    if (!enabledByUser_) {
        status_ = LocationServiceStatus::Failed;
        runningAt_.reset();
        return;
    }
    // A receiver that is starting, running or failed ignores a further Start; it has to be stopped
    // first.
    if (Status() != LocationServiceStatus::Stopped) return;
    status_ = LocationServiceStatus::Initializing;
    runningAt_.reset();
    // Started at clock 5 with 1 second to initialize, it reports Running from 6 on. A replayed
    // receiver gets no such moment and waits for Force.
    if (!replayed_) runningAt_ = clock_() + initializingSeconds_;
}

LocationInfo SimulatedLocationService::LastData() const {
    if (fix_) return *fix_;
    const double now = clock_();
    LocationInfo fix = track_.FixAt(now);
    if (stampWithClock_) fix.timestamp = now;
    return fix;
}

bool SimulatedLocationService::IsForcible(std::string_view state) {
    static constexpr std::array<std::string_view, 5> kStates = {"running", "initializing", "failed", "denied",
                                                                "stopped"};
    return std::find(kStates.begin(), kStates.end(), state) != kStates.end();
}

bool SimulatedLocationService::Force(std::string_view state) {
    if (!IsForcible(state)) return false;
    // Otherwise the moment left by an earlier Start would turn a forced Initializing into Running.
    runningAt_.reset();
    if (state == "running" || state == "initializing") {
        enabledByUser_ = true;
        status_ = state == "running" ? LocationServiceStatus::Running : LocationServiceStatus::Initializing;
    } else if (state == "failed") {
        status_ = LocationServiceStatus::Failed;
    } else {
        // "stopped" leaves the permission as it was, so it does not undo an earlier refusal.
        enabledByUser_ = enabledByUser_ && state != "denied";
        status_ = LocationServiceStatus::Stopped;
    }
    return true;
}

void SimulatedLocationService::MoveTo(float longitude, float latitude) {
    track_ = LocationTrack::At(longitude, latitude);
    stampWithClock_ = true;
    // A fix set earlier would otherwise keep hiding the new place in LastData.
    fix_.reset();
}

}  // namespace platform

#include "ar_view/DeviceLocationService.h"

#include <string>

#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"

namespace QUVO_Base {

using platform::LocationServiceStatus;

bool DeviceLocationService::StartLocation() {
    // Comes before the checks, so a refused start also ends polling that was under way.
    DisposeUpdater();
    const LocationServiceStatus status = location_.Status();
    const bool enabled = location_.IsEnabledByUser();
    if (!enabled || status == LocationServiceStatus::Failed) {
        return false;
    }
    platform::EngineLog::Info(std::string("StartLocation:") + (enabled ? "True" : "False") + ":" +
                              std::string(platform::LocationServiceStatusName(status)));
    if (status == LocationServiceStatus::Stopped) {
        location_.Start(desiredAccuracyInMeters, updateDistanceInMeters);
    }
    // Positioning already under way keeps going and is polled again, so "on" always means fixes arrive.
    updaterDisp = platform::RoutineHandle::Start([this](platform::CancellationToken token) { return Update(token); });
    return true;
}

platform::Task<> DeviceLocationService::Update(platform::CancellationToken token) {
    while (true) {
        co_await platform::Delay(updateIntervalSec, token);
        const LocationServiceStatus status = location_.Status();
        // Any status other than Stopped keeps the loop alive: Failed, for example, raises nothing
        // and is looked at again after the next interval.
        if (status == LocationServiceStatus::Stopped) {
            co_return;
        }
        if (status == LocationServiceStatus::Running) {
            // Stored before the event is raised, so handlers that read Location() or HasLocation()
            // see this fix.
            location = location_.LastData();
            hasLocation_ = true;
            OnLocationUpdated.Raise(location);
        }
        // A handler may have stopped or restarted positioning, which disposes this updater.
        if (token.IsCancellationRequested()) {
            co_return;
        }
    }
}

// A receiver still looking for its first fix is stopped too: switched off means off, not just unheard.
void DeviceLocationService::StopLocation() {
    const LocationServiceStatus status = location_.Status();
    if (status == LocationServiceStatus::Running || status == LocationServiceStatus::Initializing) {
        location_.Stop();
    }
    DisposeUpdater();
}

void DeviceLocationService::Dispose() {
    ServiceBase::Dispose();
    DisposeUpdater();
}

void DeviceLocationService::DisposeUpdater() {
    if (updaterDisp) {
        updaterDisp->Stop();
        updaterDisp.reset();
    }
}

}  // namespace QUVO_Base

/*
 * Feeds recorded entries to the simulated device and location service in stored order; next_ marks
 * the first entry not yet applied and only moves forward, so calling Advance with an earlier time
 * replays nothing.
 */
#include "platform/services/DeviceReplay.h"

namespace platform {

using Kind = DeviceRecording::Entry::Kind;

DeviceReplay::DeviceReplay(DeviceRecording recording, SimulatedDevice& device, SimulatedLocationService& location)
    : recording_(std::move(recording)), device_(device), location_(location) {
    if (recording_.DrivesLocation()) location_.SetReplayed();
}

void DeviceReplay::Advance(double now) {
    // Catches up after a long frame: with entries at 0.1, 0.2 and 0.5, now = 0.3 applies two and
    // leaves the third.
    while (next_ < recording_.entries.size() && recording_.entries[next_].t <= now) {
        Apply(recording_.entries[next_++]);
    }
}

void DeviceReplay::Apply(const DeviceRecording::Entry& entry) {
    switch (entry.kind) {
        case Kind::Pose:
            device_.SetTarget(entry.pose);
            break;
        case Kind::Attitude:
            device_.ReplayAttitude(entry.attitude);
            break;
        case Kind::Gravity:
            device_.ReplayGravity(entry.vector);
            break;
        case Kind::Mag:
            device_.ReplayMagneticField(entry.vector);
            break;
        case Kind::Fix:
            location_.SetFix(entry.fix);
            break;
        case Kind::Status:
            location_.Force(entry.status);
            break;
    }
}

}  // namespace platform

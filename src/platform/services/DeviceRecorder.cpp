/*
 * Turns the state of a device into recording lines by comparing it, on each Capture, with the
 * values last written. Those values start out empty, so the first Capture writes pose, attitude,
 * gravity and status whatever they are. Fixes skip the comparison and come in through RecordFix.
 * Both calls stamp lines with the caller's time, which must not be negative or run backwards, or
 * the parser refuses the file. The device and the location service are held by reference and must
 * outlive the recorder.
 */
#include "platform/services/DeviceRecorder.h"

#include "platform/core/Exceptions.h"

namespace platform {

using Kind = DeviceRecording::Entry::Kind;

namespace {

std::string StatusName(LocationServiceStatus status) {
    switch (status) {
        case LocationServiceStatus::Initializing:
            return "initializing";
        case LocationServiceStatus::Running:
            return "running";
        case LocationServiceStatus::Failed:
            return "failed";
        case LocationServiceStatus::Stopped:
            break;
    }
    return "stopped";
}

// Only the member that belongs to the kind is filled; the others keep their defaults.
template <class Fill>
DeviceRecording::Entry Entry(double t, Kind kind, Fill fill) {
    DeviceRecording::Entry entry;
    entry.t = t;
    entry.kind = kind;
    fill(entry);
    return entry;
}

}  // namespace

DeviceRecorder::DeviceRecorder(const std::string& path, const SimulatedDevice& device, const ILocationService& location)
    : path_(path), out_(path, std::ios::trunc), device_(device), location_(location) {
    if (!out_) throw IOException("cannot write the device recording \"" + path + "\"");
}

void DeviceRecorder::Capture(double now) {
    const DevicePose pose = device_.Pose();
    if (pose_ != pose) {
        Write(Entry(now, Kind::Pose, [&](auto& e) { e.pose = pose; }));
        pose_ = pose;
    }
    const Quaternion attitude = device_.gyroscope().Attitude();
    if (attitude_ != attitude) {
        Write(Entry(now, Kind::Attitude, [&](auto& e) { e.attitude = attitude; }));
        attitude_ = attitude;
    }
    const Vector3 gravity = device_.gyroscope().Gravity();
    if (gravity_ != gravity) {
        Write(Entry(now, Kind::Gravity, [&](auto& e) { e.vector = gravity; }));
        gravity_ = gravity;
    }
    // Samples are told apart by timestamp, not value, so a new reading equal to the last is still
    // written. Nothing is written while the timestamp is 0.
    if (const double timestamp = device_.compass().Timestamp(); timestamp != compassTimestamp_) {
        Write(Entry(now, Kind::Mag, [&](auto& e) { e.vector = device_.compass().RawVector(); }));
        compassTimestamp_ = timestamp;
    }
    CaptureStatus(now);
    out_.flush();
}

// A refusal replays as "denied", which also stops the receiver; the status that follows it gets its own line.
void DeviceRecorder::CaptureStatus(double now) {
    const bool denied = !location_.IsEnabledByUser();
    if (denied && !denied_) {
        Write(Entry(now, Kind::Status, [&](auto& e) { e.status = "denied"; }));
        // Since "denied" implies stopped, a status of Stopped adds no second line, while Failed
        // gives "denied" and then "failed".
        status_ = LocationServiceStatus::Stopped;
    }
    denied_ = denied;
    const LocationServiceStatus status = location_.Status();
    if (status_ != status) {
        Write(Entry(now, Kind::Status, [&](auto& e) { e.status = StatusName(status); }));
        status_ = status;
    }
}

void DeviceRecorder::RecordFix(double now, const LocationInfo& fix) {
    Write(Entry(now, Kind::Fix, [&](auto& e) { e.fix = fix; }));
    out_.flush();
}

// The stream keeps its error state, so a flush that failed earlier makes the next Write throw.
void DeviceRecorder::Write(DeviceRecording::Entry entry) {
    out_ << DeviceRecording::Line(entry) << '\n';
    if (!out_) throw IOException("cannot write the device recording \"" + path_ + "\"");
}

}  // namespace platform

#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "platform/services/DeviceRecording.h"
#include "platform/services/ILocationService.h"
#include "platform/services/SimulatedDevice.h"

namespace platform {

// Writes what the device delivers as a recording that DeviceReplay plays back: at the end of each frame the pose,
// attitude, gravity and receiver status that changed and each new compass sample; each fix when it is delivered.
class DeviceRecorder {
  public:
    // Throws IOException when the file cannot be written.
    DeviceRecorder(const std::string& path, const SimulatedDevice& device, const ILocationService& location);

    void Capture(double now);
    void RecordFix(double now, const LocationInfo& fix);

  private:
    void Write(DeviceRecording::Entry entry);
    void CaptureStatus(double now);

    std::string path_;
    std::ofstream out_;
    const SimulatedDevice& device_;
    const ILocationService& location_;
    std::optional<DevicePose> pose_;
    std::optional<Quaternion> attitude_;
    std::optional<Vector3> gravity_;
    double compassTimestamp_ = 0.0;
    bool denied_ = false;
    std::optional<LocationServiceStatus> status_;
};

}  // namespace platform

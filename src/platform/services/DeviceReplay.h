#pragma once

#include <cstddef>

#include "platform/services/DeviceRecording.h"
#include "platform/services/SimulatedDevice.h"
#include "platform/services/SimulatedLocationService.h"

namespace platform {

// Plays a recording into the simulated device and receiver by time: each entry is applied once the time reaches
// its own. A recording with fixes or statuses drives the receiver alone, so it leaves Initializing only when the
// recording says so.
class DeviceReplay {
  public:
    DeviceReplay(DeviceRecording recording, SimulatedDevice& device, SimulatedLocationService& location);

    // Applies the entries due at `now`, at the start of a frame, before anyone reads the device.
    void Advance(double now);
    bool Finished() const { return next_ == recording_.entries.size(); }

  private:
    void Apply(const DeviceRecording::Entry& entry);

    DeviceRecording recording_;
    SimulatedDevice& device_;
    SimulatedLocationService& location_;
    std::size_t next_ = 0;
};

}  // namespace platform

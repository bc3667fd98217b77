#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/services/DevicePose.h"
#include "platform/services/LocationInfo.h"

namespace platform {

// What a device delivered over a run, one JSON object a line: {"t": seconds, KEY: value} with one of the keys
// "pose" {"heading", "pitch", "roll"}, "attitude" [x, y, z, w], "gravity" [x, y, z], "mag" [x, y, z] (microtesla),
// "fix" {"latitude", "longitude", "altitude", "horizontalAccuracy", "verticalAccuracy", "timestamp"} or
// "status" ("running", "initializing", "failed", "denied", "stopped"); times do not go back.
class DeviceRecording {
  public:
    struct Entry {
        enum class Kind { Pose, Attitude, Gravity, Mag, Fix, Status };
        double t = 0.0;
        Kind kind = Kind::Pose;
        DevicePose pose;
        Quaternion attitude;
        Vector3 vector;  // gravity or mag
        LocationInfo fix;
        std::string status;
    };

    std::vector<Entry> entries;

    // Throws FormatException naming the first malformed line (nothing of the file is used then), or IOException
    // when the file cannot be read.
    static DeviceRecording Load(const std::string& path);
    static DeviceRecording Parse(std::string_view text, const std::string& name);
    // The entry as one line of JSON, without the line break; Parse reads back the same values.
    static std::string Line(const Entry& entry);

    bool DrivesLocation() const;
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

#include "platform/services/LocationTrack.h"

namespace platform {

// A receiver's NMEA 0183 log as a track: the fixes of its RMC and GGA sentences, the two of one moment merged,
// timed from the first fix. Each fix keeps the log's own time (seconds since 1970 once an RMC sentence has given
// the date, else seconds of the day) as its timestamp. Sentences of other kinds and those without a fix are passed
// over; a malformed one, or one whose checksum is wrong, is skipped with a warning in the engine log.
class NmeaLog {
  public:
    // Metres of horizontal error per unit of horizontal dilution of precision.
    static constexpr float kMetresPerHdop = 5.0f;

    // Throws IOException when the file cannot be read and FormatException when it holds no fix.
    static LocationTrack Load(const std::string& path);
    static LocationTrack Parse(std::string_view text, const std::string& name);
};

}  // namespace platform

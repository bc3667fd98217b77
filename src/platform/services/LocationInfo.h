#pragma once

namespace platform {

// One position fix as the location service delivers it.
struct LocationInfo {
    // Degrees.
    float latitude = 0.0f;
    float longitude = 0.0f;
    // Metres.
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
    // Seconds: the time of the fix as its source gives it.
    double timestamp = 0.0;

    friend bool operator==(const LocationInfo&, const LocationInfo&) = default;
};

}  // namespace platform

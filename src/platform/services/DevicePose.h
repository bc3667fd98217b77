#pragma once

namespace platform {

// Where the device's back camera looks, in degrees: heading clockwise from true north, pitch above the horizon,
// roll clockwise as the user sees the screen. All zero: level, facing north, screen upright.
struct DevicePose {
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;

    friend bool operator==(const DevicePose&, const DevicePose&) = default;
};

}  // namespace platform

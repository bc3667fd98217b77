#pragma once

#include <cstdint>

namespace platform {

// The frame clock as components read it; the Engine advances it at the start of each frame.
struct Time {
    // Seconds since the previous frame.
    float deltaTime = 0.0f;
    // Seconds of frame time since start-up, at the start of this frame.
    double time = 0.0;
    // 1 in the first frame.
    std::int64_t frameCount = 0;
    double realtimeSinceStartup = 0.0;
};

}  // namespace platform

#pragma once

namespace platform {

// Curves a tween follows from its start value (0) to its end value (1).
enum class Ease {
    Linear,
    InQuad,
    // Flashes between the start and the end value, easing in on each stroke; an odd number of strokes ends at the
    // end value. One stroke, the default, is InQuad.
    InFlash,
};

}  // namespace platform

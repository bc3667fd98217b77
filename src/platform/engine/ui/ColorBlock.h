#pragma once

#include "platform/core/math/Color.h"

namespace platform {

// The tints of a colour-tint transition, one per selection state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    // Each tint is multiplied by this before it is applied.
    float colorMultiplier = 1.0f;
    // Seconds a change of tint takes.
    float fadeDuration = 0.1f;
};

}  // namespace platform

#include "platform/engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float Flash(float t, int flashCount) {
    const int count = std::max(1, flashCount);
    const float scaled = t * static_cast<float>(count);
    const int stroke = std::clamp(static_cast<int>(std::ceil(scaled)), 1, count);
    const float local = scaled - static_cast<float>(stroke - 1);
    // Odd strokes rise towards the end value, even ones fall back; both start slowly.
    return stroke % 2 == 1 ? local * local : 1.0f - local * local;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, int flashCount) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::InFlash:
            return Flash(t, flashCount);
        case Ease::Linear:
            break;
    }
    return t;
}

}  // namespace platform

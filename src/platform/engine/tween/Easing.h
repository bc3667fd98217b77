#pragma once

#include "platform/engine/tween/Ease.h"

namespace platform {

// Evaluates the curves of Ease.
class Easing {
  public:
    static constexpr int kDefaultFlashCount = 1;

    // The curve's value at progress t in [0, 1] (clamped); flashCount is used by InFlash only (at least 1).
    static float Evaluate(Ease ease, float t, int flashCount = kDefaultFlashCount);
};

}  // namespace platform

#pragma once

#include "platform/core/math/Vector3.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace PelmoLib::Views::Utils {

class CanvasUtility {
  public:
    // srcPos in the rectangle's local space: through the canvas camera for a canvas drawn by one (screen pixels,
    // z 0), otherwise as a world point. Zero without a canvas.
    static platform::Vector3 GetLocalPosition(const platform::RectTransform& targetRectTrans, platform::Vector3 srcPos,
                                              const platform::Canvas* canvas);
    static platform::Vector3 GetLocalPositionFromScreenOverlay(const platform::Transform& trans,
                                                               platform::Vector3 srcPos);
};

}  // namespace PelmoLib::Views::Utils

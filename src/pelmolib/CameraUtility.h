#pragma once

#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"

namespace PelmoLib::Views::Utils {

class CameraUtility {
  public:
    // Whether the screen point lies in the camera's rectangle, lower and left edges included.
    static bool CheckInRectByScreenPosition(const platform::Camera& camera, platform::Vector3 screenPos);
    static platform::Vector3 ScreenToWorld(const platform::Camera& camera, platform::Vector3 screenPos);
};

}  // namespace PelmoLib::Views::Utils

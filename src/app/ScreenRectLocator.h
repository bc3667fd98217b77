#pragma once

#include <optional>

#include "platform/core/math/Rect.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

// Where an object shows on the screen, in pixels from the lower left: the corners of its UI rectangle as its
// canvas draws them, otherwise the bounds of its mesh or line as the highest camera that draws its layer projects
// them. None for an object with neither, or one wholly behind that camera.
class ScreenRectLocator {
  public:
    static std::optional<platform::Rect> Find(const platform::SceneObject& object);
};

}  // namespace QUVO_Base

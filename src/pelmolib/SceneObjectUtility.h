#pragma once

#include "platform/engine/Bounds.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views::Utils {

class SceneObjectUtility {
  public:
    // The world bounds of the object's renderer grown over those of all its descendants; empty when none draws.
    static platform::Bounds GetBoundsRecursion(const platform::SceneObject& parent);

  private:
    static platform::Bounds RendererBounds(const platform::SceneObject& object);
};

}  // namespace PelmoLib::Views::Utils

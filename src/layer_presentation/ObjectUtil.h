#pragma once

#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

class ObjectUtil {
  public:
    // Gives the object and its whole subtree the render layer.
    static void SetLayerChildren(platform::SceneObject& rootObject, int layer);
};

}  // namespace QUVO_Base

#pragma once

#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace platform {

class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    // From the canvas's camera to the hit point; 0 on an overlay.
    float distance = 0.0f;
    // The graphic's place in its canvas's draw order: a higher depth is drawn later, over the lower ones.
    int depth = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;
    // The render layer of the hit object.
    int layer = 0;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace platform

#pragma once

#include "platform/core/math/Vector2.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/ui/RaycastResult.h"

namespace platform {

// The state of one pointer button as the event system tracks it from press to release. Positions are screen
// pixels from the lower left.
class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The object the pointer is over (the nearest with an enter handler up from the hit).
    Ref<SceneObject> pointerEnter;
    // The object that took the press: the nearest down handler up from the hit, or failing that a click handler.
    Ref<SceneObject> pointerPress;
    // The object hit when the button went down.
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

}  // namespace platform

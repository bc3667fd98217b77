/*
 * Raises drags relative to the screen: 192 across a width of 1920 in 0.02 s at dragSpeed 1 gives
 * 0.1 * 0.02 * 10 = 0.02.
 */
#include "ar_view/ViewDragController.h"

#include "platform/engine/Engine.h"

namespace QUVO_Base {

void ViewDragController::DragStep(platform::Vector2 d, float dt) {
    const platform::Screen& screen = engine().screen();
    const auto width = static_cast<float>(screen.width());
    const auto height = static_cast<float>(screen.height());
    OnDragging.Raise({dragSpeed * (dt * (d.x / width)) * 10.0f, dragSpeed * (dt * (d.y / height)) * 10.0f});
}

}  // namespace QUVO_Base

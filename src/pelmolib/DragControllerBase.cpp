/*
 * Polls the pointer each frame and turns it into drag steps, using the controlling flag of the
 * base class and the pointer position kept from the last step.
 */
#include "pelmolib/DragControllerBase.h"

#include "platform/engine/Engine.h"

namespace PelmoLib::Views {

void DragControllerBase::Update() {
    const bool can = CanControl();
    if (!hasReportedCanControl_ || can != reportedCanControl_) {
        hasReportedCanControl_ = true;
        reportedCanControl_ = can;
        if (can) {
            SetIsControlling(false);
        }
    }
    // A drag is neither stepped nor ended while control is off; its flag is cleared when control
    // returns.
    if (!can) {
        return;
    }
    const platform::Input& input = engine().input();
    const platform::Vector2 pointer = input.mousePosition();
    if (input.GetMouseButtonDown(0) && IsInViewPort(pointer, targetCamera.Get()) && !IsCursorOnUIElement(pointer)) {
        SetIsControlling(true);
        currScreenPos = pointer;
    }
    if (input.GetMouseButtonUp(0) || input.GetMouseButtonUp(1) || input.GetMouseButtonUp(2)) {
        SetIsControlling(false);
    }
    if (IsControlling()) {
        DragStep(pointer - currScreenPos, engine().time().deltaTime);
        // Moving the reference makes the steps increments: x at 100, 104, 109 gives 4, then 5.
        currScreenPos = pointer;
    }
}

}  // namespace PelmoLib::Views

/*
 * Turns the polled mouse state into drag steps for a subclass: Update decides in each frame
 * whether a drag starts, goes on or ends, and DragStep receives the movement. Awake needs the
 * camera to be set, since it copies that camera's rect as the area where a press may start a drag.
 * The area and UI tests apply only to the frame of the press, so a drag that has begun may leave
 * the area or cross the UI.
 */
#include "ar_view/DragControllerBase.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"

namespace PelmoLib::Views {

void DragControllerBase::Awake() {
    isControlling = false;
    if (!targetCamera) {
        throw platform::NullReferenceException("targetCamera is null ");
    }
    SetControlCameraRect(targetCamera->rect);
}

void DragControllerBase::SetControlCameraRect(const platform::Rect& value) {
    controlCameraRect_ = value;
    if (value == platform::Rect() && targetCamera) {
        controlCameraRect_ = targetCamera->rect;
    }
}

void DragControllerBase::Update() {
    const bool can = CanControl();
    if (!hasReportedCanControl_ || can != reportedCanControl_) {
        hasReportedCanControl_ = true;
        reportedCanControl_ = can;
        // Losing control in mid-drag returns below with isControlling still set. Without this
        // reset the first step after control comes back would jump from the old currScreenPos.
        if (can) {
            isControlling = false;
        }
    }
    if (!can) {
        return;
    }
    const platform::Input& input = engine().input();
    const platform::Vector2 pointer = input.mousePosition();
    if (input.GetMouseButtonDown(0) && IsInViewPort(pointer, targetCamera.Get()) && !IsCursorOnUIElement(pointer)) {
        isControlling = true;
        currScreenPos = pointer;
    }
    if (input.GetMouseButtonUp(0) || input.GetMouseButtonUp(1) || input.GetMouseButtonUp(2)) {
        isControlling = false;
    }
    if (isControlling) {
        DragStep(pointer - currScreenPos, engine().time().deltaTime);
        currScreenPos = pointer;
    }
}

bool DragControllerBase::IsCursorOnUIElement(platform::Vector2 position) const {
    const platform::EventSystem* events = platform::EventSystem::current(sceneObject().scene());
    if (events == nullptr) {
        return false;
    }
    const auto hits = events->RaycastAll(position);
    for (const auto& hit : hits) {
        // One hit on a masked layer lets the press through, even if other hits lie outside the
        // mask. The range test keeps the shift defined.
        if (hit.layer >= 0 && hit.layer < 32 && ((ignoreEventSystemMask >> hit.layer) & 1u) != 0) {
            return false;
        }
    }
    return !hits.empty();
}

bool DragControllerBase::IsInViewPort(platform::Vector2 pos, platform::Camera* camera) const {
    if (camera == nullptr) {
        return false;
    }
    const platform::Rect own = camera->rect;
    // The conversion uses the camera's own rect, so the control rect is swapped in for it and put
    // back straight after.
    camera->rect = controlCameraRect_;
    const platform::Vector3 viewport = camera->ScreenToViewportPoint({pos.x, pos.y, 0.0f});
    camera->rect = own;
    return viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f;
}

}  // namespace PelmoLib::Views

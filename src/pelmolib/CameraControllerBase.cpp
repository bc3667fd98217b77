/*
 * Holds the screen area a camera controller reacts to and answers whether a position lies in that
 * area or on a UI element. Awake needs targetCamera and takes its rect as the area, which
 * SetControlCameraRect can later change.
 */
#include "pelmolib/CameraControllerBase.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/EventSystem.h"

namespace PelmoLib::Views {

using platform::Rect;
using platform::Vector3;

void CameraControllerBase::Awake() {
    isControlling_ = false;
    if (!targetCamera) {
        throw platform::NullReferenceException("targetCamera is null ");
    }
    SetControlCameraRect(targetCamera->rect);
}

void CameraControllerBase::SetControlCameraRect(Rect rect) {
    _controlCameraRect = rect;
    // A default-constructed rect stands for the camera's own. It is copied now, so later changes
    // to the camera's rect are not followed.
    if (rect == Rect()) {
        try {
            _controlCameraRect = targetCamera->rect;
        } catch (const platform::Exception&) {
            _controlCameraRect = Rect();
        }
    }
}

Vector3 CameraControllerBase::CameraLocalPosition() const { return CameraTransform().localPosition(); }

Vector3 CameraControllerBase::CameraLocalEulerAngles() const { return CameraTransform().localEulerAngles(); }

platform::Transform& CameraControllerBase::CameraTransform() const { return targetCamera->transform(); }

void CameraControllerBase::OnCameraTransformChangedEvent(Vector3 newPos, Vector3 newRot) {
    if (OnCameraTransformChanged.HasSubscribers()) OnCameraTransformChanged.Raise(newPos, newRot);
}

bool CameraControllerBase::IsInViewPort(platform::Vector2 pos, platform::Camera* camera) const {
    if (camera == nullptr) return false;
    const Rect own = camera->rect;
    // The conversion uses the camera's rect, so the control area is swapped in for the call and
    // the camera's own put back straight after.
    camera->rect = _controlCameraRect;
    const Vector3 viewport = camera->ScreenToViewportPoint(Vector3(pos.x, pos.y, 0.0f));
    camera->rect = own;
    // The upper bounds are exclusive: 0 is inside, 1 is outside.
    return viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f;
}

bool CameraControllerBase::IsCursorOnUIElement(platform::Vector2 position) const {
    const platform::EventSystem* events = platform::EventSystem::current(engine().scene());
    if (events == nullptr) return false;
    const auto hits = events->RaycastAll(position);
    for (const auto& hit : hits) {
        // One hit on an ignored layer makes the whole answer false, even with other elements under
        // the position. For layer 5, bit 5 of the mask (value 32) decides. The range check keeps
        // the shift defined; layers outside 0 to 31 are never ignored.
        if (hit.layer >= 0 && hit.layer < 32 && ((ignoreEventSystemMask >> hit.layer) & 1u) != 0) {
            return false;
        }
    }
    return !hits.empty();
}

void CameraControllerBase::Dump(nlohmann::json& out) const {
    out["canControl"] = CanControl();
    out["isControlling"] = isControlling_;
    out["controlCameraRect"] = {_controlCameraRect.x, _controlCameraRect.y, _controlCameraRect.width,
                                _controlCameraRect.height};
}

}  // namespace PelmoLib::Views

/*
 * Projects the tracked point into targetCamera's viewport, then maps that viewport point back to
 * world space through the canvas's own camera, which places this object at the same relative spot
 * in both views.
 */
#include "pelmolib/WorldSpaceCanvasToWorldPosition.h"

#include <exception>

#include "platform/engine/Transform.h"

namespace PelmoLib::Views {

namespace {

constexpr platform::Rect kNoViewport{0.0f, 0.0f, 0.0f, 0.0f};

// The view spans 0 to 1 on x and y, so x = 1.4 is still followed while x = 1.6 is parked. Negative
// z is tested separately because a point behind the camera can still have x and y in range.
bool FarOutside(const platform::Vector3& vp) {
    return vp.z < 0.0f || vp.x < -0.5f || vp.x > 1.5f || vp.y < -0.5f || vp.y > 1.5f;
}

}  // namespace

platform::Vector3 WorldSpaceCanvasToWorldPosition::DrawPosition() const {
    try {
        return drawPositionObject->transform().TransformPoint(offsetDrawPosition);
    } catch (const std::exception&) {
        return platform::Vector3::zero();
    }
}

bool WorldSpaceCanvasToWorldPosition::CanUpdate() const {
    if (!sceneObject().activeSelf() || !targetCamera || !drawPositionObject || !targetCanvas) {
        return false;
    }
    const platform::Camera* uiCamera = targetCanvas->worldCamera.Get();
    return uiCamera != nullptr && targetCamera->rect != kNoViewport && uiCamera->rect != kNoViewport;
}

void WorldSpaceCanvasToWorldPosition::UpdatePosition() {
    if (!CanUpdate()) {
        return;
    }
    try {
        platform::Vector3 vp = targetCamera->WorldToViewportPoint(DrawPosition());
        if (FarOutside(vp)) {
            vp = kOutOfViewport;
        }
        transform().SetPosition(targetCanvas->worldCamera->ViewportToWorldPoint(vp));
    } catch (const std::exception&) {
        // The object keeps its last position.
    }
}

// Holds only until the next UpdatePosition that passes CanUpdate, which LateUpdate calls, places
// the object again.
void WorldSpaceCanvasToWorldPosition::SetOutOfViewport() {
    transform().SetPosition(targetCanvas->worldCamera->ViewportToWorldPoint(kOutOfViewport));
}

}  // namespace PelmoLib::Views

/*
 * Scales an object in proportion to its distance from a camera and gives it the camera's rotation.
 * Start works out the scale per unit of distance, and LateUpdate multiplies it by the current
 * distance when a stored pose differs or a redraw is pending.
 */
#include "pelmolib/FixedScreenController.h"

#include <cmath>
#include <string>

#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views {

// The scale per metre of distance, measured with the object moved to the world origin.
void FixedScreenController::Start() {
    // A ratio already measured is kept, since the object may have been rescaled since.
    if (_baseScale != INVAILD_BASE_SCALE || !targetCamera) {
        return;
    }
    const platform::Vector3 position = transform().position();
    transform().SetPosition(platform::Vector3::zero());
    // Scale 1 with the camera 50 from the origin gives 0.02, so at distance 100 the object gets
    // scale 2.
    _baseScale = transform().localScale().x /
                 platform::Vector3::Distance(transform().position(), targetCamera->transform().position());
    transform().SetPosition(position);
    // A camera at the origin makes the divisor zero.
    if (!std::isfinite(_baseScale)) {
        _baseScale = kFallbackBaseScale;
    }
    platform::EngineLog::Info(sceneObject().name + ":" + std::to_string(_baseScale));
}

void FixedScreenController::LateUpdate() {
    if (!targetCamera) {
        return;
    }
    const auto& camera = targetCamera->transform();
    const platform::Vector3 cameraPosition = camera.position();
    const platform::Quaternion cameraRotation = camera.rotation();
    const platform::Vector3 position = transform().position();
    // The pending flag starts true, so the first pass draws even if every pose equals its initial
    // stored value.
    if (!(cameraPosition == oldCamPos) || !(cameraRotation == oldCamRot) || !(position == oldPos) || isRedrawPending) {
        const float scale = _baseScale * platform::Vector3::Distance(position, cameraPosition);
        transform().SetLocalScale({scale, scale, scale});
        transform().SetRotation(cameraRotation);
    }
    oldCamPos = cameraPosition;
    oldCamRot = cameraRotation;
    oldPos = position;
    isRedrawPending = false;
}

}  // namespace PelmoLib::Views

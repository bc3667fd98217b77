/*
 * Works through the camera's viewport space, in which the camera's own rectangle runs from 0 to 1
 * on both axes.
 */
#include "pelmolib/CameraUtility.h"

namespace PelmoLib::Views::Utils {

bool CameraUtility::CheckInRectByScreenPosition(const platform::Camera& camera, platform::Vector3 screenPos) {
    const platform::Vector3 viewport = camera.ScreenToViewportPoint(screenPos);
    // The upper bounds are exclusive: 0.0 is inside, 1.0 is not.
    return viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f;
}

platform::Vector3 CameraUtility::ScreenToWorld(const platform::Camera& camera, platform::Vector3 screenPos) {
    return camera.ViewportToWorldPoint(camera.ScreenToViewportPoint(screenPos));
}

}  // namespace PelmoLib::Views::Utils

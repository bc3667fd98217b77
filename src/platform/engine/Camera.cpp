/*
 * Maps points between world, viewport and screen space and builds the matching matrices. The pixel
 * rectangle comes first: it yields the aspect ratio, which gives the half extent of the view,
 * which the point conversions then scale by. Screen conversions add the step between viewport and
 * pixels, and rays start from a viewport point placed on the near plane. Results are computed
 * afresh on each call, so changes to the public fields or the Transform take effect at once.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/math/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace platform {

std::vector<Camera*> Camera::AllCameras(const Scene& scene) {
    std::vector<Camera*> cameras = scene.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->isActiveAndEnabled(); });
    // The sort has to be stable, so that cameras of equal depth keep the order in which the scene
    // returned them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Vector2 Camera::TargetSize() const {
    if (targetSize) {
        return *targetSize;
    }
    const Screen& screen = engine().screen();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    const float x0 = Mathf::Clamp01(rect.xMin());
    const float y0 = Mathf::Clamp01(rect.yMin());
    const float x1 = Mathf::Clamp01(rect.xMax());
    const float y1 = Mathf::Clamp01(rect.yMax());
    // The max turns a negative width or height into an empty rectangle. On a 1920 by 1080 target,
    // a rect with x 0.5 and width 1 is cut at 1 and gives x 960, width 960.
    return Rect::MinMaxRect(x0 * size.x, y0 * size.y, std::max(x0, x1) * size.x, std::max(y0, y1) * size.y);
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }

int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // The fallback keeps a zero height out of the division and a zero ratio out of the projection.
    return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector2 Camera::HalfExtent() const {
    // In perspective this is the half height at distance 1, so callers multiply by depth: 60
    // degrees gives tan(30) = 0.577, and at aspect 16:9 a half width of about 1.026.
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vector2 half = HalfExtent();
        return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The unit scale keeps the object's own scale out of the view.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    // Camera space is right-handed for the projection: the forward axis becomes -z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const Vector2 half = HalfExtent();
    // Perspective extents grow with depth, orthographic ones do not. With orthographicSize 5, a
    // local y of 2.5 gives (0.5 + 1) * 0.5 = 0.75. A point behind the camera gets a negative z.
    const float scale = orthographic ? 1.0f : local.z;
    return {(local.x / (half.x * scale) + 1.0f) * 0.5f, (local.y / (half.y * scale) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 half = HalfExtent();
    // Inverse of WorldToViewportPoint, so z must carry the distance: in perspective, z = 0
    // collapses every viewport point onto the camera position.
    const float scale = orthographic ? 1.0f : viewport.z;
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x * scale, (viewport.y * 2.0f - 1.0f) * half.y * scale,
                        viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = pixelRect();
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The z passed in is ignored and replaced by the near plane distance.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) {
        return Ray(origin, transform().forward());
    }
    // Perspective view lines meet at the camera position, so the difference is the direction; this
    // needs a nonzero nearClipPlane. Orthographic rays all run parallel to the forward axis.
    return Ray(origin, origin - transform().position());
}

void Camera::Dump(nlohmann::json& out) const {
    out["orthographic"] = orthographic;
    out["orthographicSize"] = orthographicSize;
    out["fieldOfView"] = fieldOfView;
    out["rect"] = ToJson(rect);
    out["depth"] = depth;
    out["cullingMask"] = cullingMask;
    out["backgroundColor"] = ToJson(backgroundColor);
}

}  // namespace platform

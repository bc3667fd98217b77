#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

namespace platform {

class Scene;

// A view of the scene through the object's Transform (looking along its forward axis; scale ignored) into a part
// of the screen. Coordinates: viewport (0, 0) is the lower left and (1, 1) the upper right corner of the camera's
// rectangle; screen points are pixels from the lower left of the screen; a viewport or screen z is the distance in
// front of the camera in world units.
class Camera : public Component {
  public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    bool orthographic = false;
    // Half the view height in world units.
    float orthographicSize = 5.0f;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Normalised; the part outside [0, 1] is cut off when drawn.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw from the lowest depth up.
    float depth = 0.0f;
    // One bit per render layer.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    // The size of the render target in pixels; the screen when not set.
    std::optional<Vector2> targetSize;

    // The enabled cameras on active objects, by depth (ties in scene order).
    static std::vector<Camera*> AllCameras(const Scene& scene);

    bool Culls(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

    // The camera's rectangle in pixels, clipped to the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle; 1 while it is empty.
    float aspect() const;

    // OpenGL conventions: camera space looks down -z, clip depth in [-1, 1].
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }
    Ray ViewportPointToRay(Vector3 viewport) const;

    void Dump(nlohmann::json& out) const override;

  private:
    Vector2 TargetSize() const;
    // Half width and half height of the view at one unit of distance (perspective) or at any (orthographic).
    Vector2 HalfExtent() const;
};

}  // namespace platform

#pragma once

#include <optional>
#include <vector>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

class Graphic;
class RectTransform;
class Scene;

// The root of a tree of UI graphics. A screen-space overlay canvas covers the screen and draws over every camera;
// its world space is the screen's pixels. A screen-space camera canvas covers its camera's rectangle, planeDistance
// in front of the camera, and is drawn by that camera. A world-space canvas stays where its RectTransform puts it
// and is drawn (and ray-cast) through worldCamera, its UI camera. A camera mode without a camera acts as an
// overlay. The root rectangle of the screen modes is fitted to the screen or camera, scaled by the CanvasScaler on
// the same object; the canvas does this when it wakes, in every LateUpdate and whenever UpdateRootRect is called.
// Canvases draw by sortingOrder, then in scene order; a canvas below another canvas is part of it.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    RectTransform& rectTransform() const;

    // The camera that draws the canvas and turns screen points into rays; null for an overlay.
    Camera* eventCamera() const;
    // From the CanvasScaler on the same object; 1 without one.
    float scaleFactor() const;
    float referencePixelsPerUnit() const;
    // The pixels the canvas is drawn into: the screen for an overlay, otherwise the camera's rectangle.
    Rect pixelRect() const;

    void UpdateRootRect();

    // A world point of the canvas in screen pixels.
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // Where the screen point meets the plane of rect, in rect's local space; none when the ray misses the plane.
    std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen) const;
    // The enabled graphics on active objects of this root canvas, in draw order, that its camera (if any) draws.
    std::vector<Graphic*> DrawnGraphics() const;

    // The enabled root canvases on active objects: by sortingOrder, then in scene order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);

    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void LateUpdate() override { UpdateRootRect(); }

  private:
    void FitToScreen();
    void FitToCamera(const Camera& camera);
};

}  // namespace platform

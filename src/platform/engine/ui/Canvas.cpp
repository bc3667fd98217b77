/*
 * Fits a root canvas to the screen or to its camera, converts between screen and canvas points,
 * and lists what is to be drawn. The result of eventCamera() steers most of it: null means that
 * world units are screen pixels, otherwise points go through the camera. Both fitting methods
 * divide the pixel size by the scale factor and put that factor into the local scale, so children
 * lay out in unscaled units while the canvas still fills its target.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/math/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

bool Canvas::isRootCanvas() const {
    const Transform* up = transform().parent();
    // The search begins at the parent, so the canvas does not find itself.
    return up == nullptr || up->sceneObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(std::as_const(*this).rootCanvas()); }

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (!root->isRootCanvas()) {
        // Steps to the nearest canvas above. Neither the parent nor the result can be null here,
        // because isRootCanvas() has just found both.
        root = root->transform().parent()->sceneObject().GetComponentInParent<Canvas>();
    }
    return *root;
}

// The cast is unchecked: the object must already have a RectTransform. Awake adds a missing one,
// and UpdateRootRect tests for it before fitting.
RectTransform& Canvas::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void Canvas::Awake() {
    if (dynamic_cast<RectTransform*>(&transform()) == nullptr) {
        sceneObject().AddComponent<RectTransform>();
    }
    UpdateRootRect();
}

Camera* Canvas::eventCamera() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera.Get();
}

float Canvas::scaleFactor() const {
    const auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->enabled()) {
        return 1.0f;
    }
    const Screen& screen = engine().screen();
    const float scale =
        scaler->ScaleFor(Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())));
    // The fitting methods divide by this value, so a zero or negative scale is replaced by 1.
    return scale > 0.0f ? scale : 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
    const auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    return scaler ? scaler->referencePixelsPerUnit : 100.0f;
}

Rect Canvas::pixelRect() const {
    if (const Camera* camera = eventCamera()) {
        return camera->pixelRect();
    }
    const Screen& screen = engine().screen();
    return Rect(0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

void Canvas::UpdateRootRect() {
    // A nested canvas and a world-space canvas keep the rectangle they were given.
    if (!isRootCanvas() || dynamic_cast<RectTransform*>(&transform()) == nullptr ||
        renderMode == RenderMode::WorldSpace) {
        return;
    }
    if (const Camera* camera = eventCamera()) {
        FitToCamera(*camera);
    } else {
        FitToScreen();
    }
}

// On a 1920 x 1080 screen with scale 2 the rectangle becomes 960 x 540 units, scaled by 2 and
// centred at (960, 540), so it covers the screen pixel for pixel.
void Canvas::FitToScreen() {
    RectTransform& rect = rectTransform();
    const Rect pixels = pixelRect();
    const float scale = scaleFactor();
    rect.SetAnchorMin(Vector2::zero());
    rect.SetAnchorMax(Vector2::zero());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(pixels.size() / scale);
    rect.SetRotation(Quaternion::Identity());
    rect.SetLocalScale({scale, scale, scale});
    rect.SetPosition(Vector3(pixels.center(), 0.0f));
}

void Canvas::FitToCamera(const Camera& camera) {
    RectTransform& rect = rectTransform();
    const Rect pixels = pixelRect();
    const float scale = scaleFactor();
    // The height the camera sees at planeDistance. An orthographic size of 5 sees 10 units at any
    // distance; over 1000 pixels that is 0.01 units per pixel. A perspective view grows with the
    // distance.
    const float viewHeight = camera.orthographic
                                 ? 2.0f * camera.orthographicSize
                                 : 2.0f * planeDistance * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float unitsPerPixel = pixels.height > 0.0f ? viewHeight / pixels.height : 1.0f;
    const Transform& eye = camera.transform();
    rect.SetAnchorMin(Vector2::zero());
    rect.SetAnchorMax(Vector2::zero());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(pixels.size() / scale);
    rect.SetLocalScale(Vector3::one() * (scale * unitsPerPixel));
    // Taking over the camera's rotation keeps the canvas plane square to the view.
    rect.SetPositionAndRotation(eye.position() + eye.forward() * planeDistance, eye.rotation());
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
    // Asks the root canvas, since a nested canvas is drawn through the root's camera whatever its
    // own fields say.
    if (const Camera* camera = rootCanvas().eventCamera()) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

std::optional<Vector2> Canvas::ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen) const {
    const Camera* camera = rootCanvas().eventCamera();
    if (camera == nullptr) {
        const Vector3 local = rect.InverseTransformPoint(Vector3(screen, 0.0f));
        return Vector2(local.x, local.y);
    }
    const Ray ray = camera->ScreenPointToRay(Vector3(screen, 0.0f));
    const Vector3 normal = rect.forward();
    const float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::fabs(facing) < 1e-6f) {
        return std::nullopt;
    }
    // The normal appears above and below the line, so its sign cancels and a rectangle seen from
    // behind is hit too. A negative distance means the plane lies behind the ray's origin.
    const float distance = Vector3::Dot(rect.position() - ray.origin, normal) / facing;
    if (distance < 0.0f) {
        return std::nullopt;
    }
    const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(distance));
    return Vector2(local.x, local.y);
}

std::vector<Graphic*> Canvas::DrawnGraphics() const {
    std::vector<Graphic*> drawn = sceneObject().GetComponentsInChildren<Graphic>();
    const Camera* camera = eventCamera();
    // Removal keeps the remaining graphics in order. Culls() returning true means that the camera
    // draws the layer; an overlay has no camera and skips that test.
    std::erase_if(drawn, [camera](const Graphic* graphic) {
        return !graphic->enabled() || graphic->rectTransform() == nullptr ||
               (camera != nullptr && !camera->Culls(graphic->sceneObject().layer()));
    });
    return drawn;
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> roots = scene.FindObjectsOfType<Canvas>();
    std::erase_if(roots, [](const Canvas* canvas) { return !canvas->enabled() || !canvas->isRootCanvas(); });
    // The sort must be stable, so that canvases with equal sortingOrder stay in scene order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::Dump(nlohmann::json& out) const {
    // Indexed by the enum's value, so the names must follow the order of RenderMode.
    static constexpr const char* kModes[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
    out["renderMode"] = kModes[static_cast<int>(renderMode)];
    out["sortingOrder"] = sortingOrder;
    out["scaleFactor"] = scaleFactor();
}

}  // namespace platform

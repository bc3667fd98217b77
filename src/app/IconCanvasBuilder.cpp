/*
 * Builds a window's icon layer in two steps: a camera with its world-space canvas, then a
 * container that fills the canvas and makes icons through a template function. Canvas and
 * container get the render layer the camera is limited to. Container and icons are wired while
 * inactive and switched on last, so they do not become active with fields unset.
 */
#include "app/IconCanvasBuilder.h"

#include "pelmolib/SizeFixedIcon.h"
#include "pelmolib/WorldSpaceCanvasToWorldPosition.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::Vector2;

constexpr float kIconPixels = 44.0f;

// Anchors at the parent's corners with a zero size delta make the rectangle follow the parent's
// size.
platform::RectTransform& FillingRect(Scene& scene, const std::string& name, platform::Transform* parent) {
    auto& rect = platform::RectTransform::Create(scene, name, parent);
    rect.SetAnchorMin(Vector2::zero());
    rect.SetAnchorMax(Vector2::one());
    rect.SetSizeDelta(Vector2::zero());
    rect.SetAnchoredPosition(Vector2::zero());
    return rect;
}

platform::Canvas& BuildCanvas(Scene& scene, PelmoLib::Views::WindowBase& window,
                              const IconCanvasBuilder::Options& options) {
    auto& cameraObject = scene.CreateObject("HazardIconCamera", &window.transform());
    cameraObject.transform().SetPosition(options.cameraPosition);
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.orthographic = true;
    // Clears depth only, so the picture drawn by earlier cameras stays visible behind the icons.
    camera.clearFlags = platform::Camera::ClearFlags::Depth;
    camera.depth = options.cameraDepth;
    // One bit per layer: layer 5 gives the mask 32, and objects on other layers are not drawn.
    camera.cullingMask = 1u << options.layer;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 1000.0f;
    window.otherCameras.emplace_back(&camera);

    auto& rect = platform::RectTransform::Create(scene, "HazardIconCanvas", &window.transform());
    rect.sceneObject().SetLayer(options.layer);
    // The 100 units must stay between the clip planes at 1 and 1000, or the canvas would not be
    // drawn.
    rect.SetPosition(options.cameraPosition + platform::Vector3(0.0f, 0.0f, 100.0f));
    auto& canvas = rect.sceneObject().AddComponent<platform::Canvas>();
    canvas.renderMode = platform::Canvas::RenderMode::WorldSpace;
    canvas.worldCamera = &camera;
    return canvas;
}

SceneObject& BuildIcon(Scene& scene, platform::Transform* parent,
                       const std::shared_ptr<platform::IWebRequestService>& web) {
    auto& rect = platform::RectTransform::Create(scene, "icon", parent);
    rect.sceneObject().SetActive(false);
    rect.SetSizeDelta({kIconPixels, kIconPixels});
    auto& icon = rect.sceneObject().AddComponent<PelmoLib::Views::SizeFixedIcon>();
    // The picture is a child that fills the icon, so it follows the icon's 44 unit square.
    icon.RawImg_Icon = &FillingRect(scene, "picture", &rect).sceneObject().AddComponent<platform::RawImage>();
    icon.webRequests = web;
    rect.sceneObject().AddComponent<PelmoLib::Views::WorldSpaceCanvasToWorldPosition>();
    rect.sceneObject().SetActive(true);
    return rect.sceneObject();
}

}  // namespace

HazardIconContainer& IconCanvasBuilder::Build(Scene& scene, PelmoLib::Views::WindowBase& window,
                                              const Options& options, platform::Camera& targetCamera,
                                              platform::Transform& drawPosition,
                                              const std::shared_ptr<platform::IWebRequestService>& web) {
    platform::Canvas& canvas = BuildCanvas(scene, window, options);
    auto& object = FillingRect(scene, "HazardIconContainer", &canvas.transform()).sceneObject();
    object.SetActive(false);
    object.SetLayer(options.layer);
    auto& container = object.AddComponent<HazardIconContainer>();
    // The function outlives this call: it shares ownership of the web service but holds the scene
    // by reference, so the scene must outlive the container.
    container.sizeFixedIconTemplate = [&scene, web](platform::Transform* parent) -> SceneObject& {
        return BuildIcon(scene, parent, web);
    };
    container.sizeFixedCanvas = &canvas;
    container.targetCamera = &targetCamera;
    container.iconDrawPositionTr = &drawPosition;
    container.webRequests = web;
    object.SetActive(true);
    return container;
}

}  // namespace QUVO_Base

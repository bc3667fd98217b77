/*
 * Creates UI objects in layers: Rect places an empty rectangle, Panel and Label add a picture or a
 * text to one, and TextButton combines a Panel, a Button and a Label. The returned references let
 * the caller adjust what was built, while the objects themselves belong to the scene.
 */
#include "app/SceneUiBuilder.h"

#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

using platform::Color;

platform::Canvas& SceneUiBuilder::AddCanvas(platform::Transform* parent, platform::Camera* camera, int sortingOrder) {
    auto& rect = platform::RectTransform::Create(scene_, "Canvas", parent);
    auto& canvas = rect.sceneObject().AddComponent<platform::Canvas>();
    // The camera alone decides the mode, and in overlay mode worldCamera stays null.
    canvas.renderMode = camera != nullptr ? platform::Canvas::RenderMode::ScreenSpaceCamera
                                          : platform::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.worldCamera = camera;
    canvas.planeDistance = 1.0f;
    canvas.sortingOrder = sortingOrder;
    auto& scaler = rect.sceneObject().AddComponent<platform::CanvasScaler>();
    scaler.uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    // Halfway between matching the width and matching the height of the reference resolution.
    scaler.matchWidthOrHeight = 0.5f;
    canvas.UpdateRootRect();
    return canvas;
}

platform::RectTransform& SceneUiBuilder::Rect(const std::string& name, platform::Transform& parent, Anchors anchors) {
    auto& rect = platform::RectTransform::Create(scene_, name, &parent);
    rect.SetAnchorMin(anchors.min);
    rect.SetAnchorMax(anchors.max);
    // With zero offsets the edges lie exactly on the anchors: 0.25 to 0.75 across a parent 1280
    // units wide gives 640 units, and the rectangle follows the parent when it is resized.
    rect.SetOffsetMin(platform::Vector2::zero());
    rect.SetOffsetMax(platform::Vector2::zero());
    return rect;
}

platform::Image& SceneUiBuilder::Panel(const std::string& name, platform::Transform& parent, Anchors anchors,
                                       Color color) {
    auto& image = Rect(name, parent, anchors).sceneObject().AddComponent<platform::Image>();
    image.color = color;
    return image;
}

platform::Text& SceneUiBuilder::Label(const std::string& name, platform::Transform& parent, Anchors anchors,
                                      int fontSize, platform::TextAnchor alignment, Color color) {
    auto& text = Rect(name, parent, anchors).sceneObject().AddComponent<platform::Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    // Labels let pointer rays through, so a press on a button's caption reaches the button's
    // picture beneath it.
    text.raycastTarget = false;
    return text;
}

platform::Button& SceneUiBuilder::TextButton(const std::string& name, platform::Transform& parent, Anchors anchors,
                                             Color color) {
    auto& image = Panel(name, parent, anchors, color);
    auto& button = image.sceneObject().AddComponent<platform::Button>();
    // The picture added by Panel is the graphic that the button works on.
    button.targetGraphic = &image;
    Label("Text", image.transform(), kFill, 30, platform::TextAnchor::MiddleCenter, Color::white());
    return button;
}

platform::Text& SceneUiBuilder::ButtonLabel(const platform::Button& button) {
    // Neither the child nor its component is checked for null, so the button must come from
    // TextButton and its "Text" child must keep its name.
    return *button.transform().Find("Text")->sceneObject().GetComponent<platform::Text>();
}

}  // namespace QUVO_Base

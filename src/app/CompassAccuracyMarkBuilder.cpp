/*
 * Builds the object tree of the compass accuracy mark under a canvas and wires it to its
 * component. The root carries the component and holds two panels, one with the dot and the word
 * and one with the nudge text. The component receives pointers to these parts as they are made,
 * and the render layer is set once the tree is complete.
 */
#include "app/CompassAccuracyMarkBuilder.h"

#include "app/PanelStyle.h"
#include "app/SceneUiBuilder.h"
#include "layer_presentation/ObjectUtil.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

namespace {

constexpr float kDotSide = 18.0f;

}  // namespace

CompassAccuracyMark& CompassAccuracyMarkBuilder::Build(platform::Scene& scene, platform::Transform& canvas,
                                                       std::shared_ptr<DevicesServiceRepository> devices) {
    SceneUiBuilder ui(scene);
    auto& root = ui.Rect("CompassAccuracy", canvas, {{0.7f, 0.5f}, {0.98f, 0.74f}});
    auto& mark = root.sceneObject().AddComponent<CompassAccuracyMark>();
    mark.devices = std::move(devices);

    // Fractions are of the root, which is 0.24 of the canvas high: this panel starts at 0.5 + 0.66
    // * 0.24 = 0.658, just above the nudge's top at 0.644.
    auto& panel = ui.Panel("Mark", root, {{0.3f, 0.66f}, {1.0f, 1.0f}}, PanelStyle::kPaper);
    panel.raycastTarget = false;
    auto& dot = ui.Panel("Dot", panel.transform(), {{0.0f, 0.5f}, {0.0f, 0.5f}}, CompassAccuracyMark::kGood);
    dot.raycastTarget = false;
    // The dot's two anchors coincide and give it no size, so it is set here.
    dot.rectTransform()->SetSizeDelta({kDotSide, kDotSide});
    dot.rectTransform()->SetAnchoredPosition({kDotSide, 0.0f});
    auto& word = ui.Label("Word", panel.transform(), {{0.22f, 0.0f}, {0.98f, 1.0f}}, 18,
                          platform::TextAnchor::MiddleLeft, PanelStyle::kInk);
    mark.mark = &panel.sceneObject();
    mark.dot = &dot;
    mark.word = &word.sceneObject().AddComponent<PelmoLib::Localize::LocalizeText>();
    // Starts as Good, matching the dot's first colour.
    mark.word->resourceName = CompassAccuracyMark::WordKey(CompassAccuracy::Good);

    auto& nudge = ui.Panel("Nudge", root, {{0.0f, 0.0f}, {1.0f, 0.6f}}, PanelStyle::kPaper);
    nudge.raycastTarget = false;
    PanelStyle::Localize(ui.Label("Text", nudge.transform(), {{0.04f, 0.0f}, {0.96f, 1.0f}}, 18,
                                  platform::TextAnchor::MiddleLeft, CompassAccuracyMark::kPoor),
                         "Txt_Compass_FigureEight");
    mark.nudge = &nudge.sceneObject();
    // Comes last so that it reaches all the objects built above.
    ObjectUtil::SetLayerChildren(root.sceneObject(), canvas.sceneObject().layer());
    return mark;
}

}  // namespace QUVO_Base

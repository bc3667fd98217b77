#include "app/WhatIsHereSceneBuilder.h"

#include "app/PanelStyle.h"
#include "app/SceneUiBuilder.h"
#include "base_map/MapWindowBuilder.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::TextAnchor;

HazardDataVeil& BuildVeil(Scene& scene, MapWindow& mapWindow) {
    auto& object = scene.CreateObject("HazardDataVeil", &mapWindow.tileMapCtrl->sceneObject().transform());
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, WhatIsHereSceneBuilder::kVeilLift, 0.0f});
    object.AddComponent<platform::MeshFilter>();
    object.AddComponent<platform::MeshRenderer>();
    return object.AddComponent<HazardDataVeil>();
}

// Under the title bar at the left: one line per shown area layer.
HazardReadoutPanel& BuildReadout(SceneUiBuilder& ui, platform::Transform& canvas) {
    auto& paper = ui.Panel("HazardReadout", canvas, {{0.01f, 0.72f}, {0.55f, 0.87f}}, PanelStyle::kPaper);
    paper.raycastTarget = false;
    auto& text = ui.Label("Text", paper.transform(), {{0.02f, 0.05f}, {0.98f, 0.95f}}, 20, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    auto& panel = paper.sceneObject().AddComponent<HazardReadoutPanel>();
    panel.txtReadout = &text;
    paper.sceneObject().SetActive(false);
    return panel;
}

SceneObject& BuildZoomHint(SceneUiBuilder& ui, platform::Transform& canvas) {
    auto& paper = ui.Panel("ZoomInHint", canvas, {{0.57f, 0.81f}, {0.99f, 0.87f}}, PanelStyle::kPaper);
    paper.raycastTarget = false;
    auto& text = ui.Label("Text", paper.transform(), SceneUiBuilder::kFill, 20, TextAnchor::MiddleCenter,
                          PanelStyle::kInk);
    PanelStyle::Localize(text, "WhatIsHere_ZoomIn");
    paper.sceneObject().SetActive(false);
    return paper.sceneObject();
}

// Just above the legend, which stands at the lower left, 16 pixels in and 140 high.
platform::Button& BuildAboutButton(SceneUiBuilder& ui, platform::Transform& canvas) {
    auto& button = ui.TextButton("AboutDataButton", canvas, {{0.0f, 0.0f}, {0.0f, 0.0f}}, PanelStyle::kInk);
    auto& rect = *button.sceneObject().GetComponent<platform::RectTransform>();
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta({200.0f, 36.0f});
    rect.SetAnchoredPosition({16.0f, 164.0f});
    auto& label = SceneUiBuilder::ButtonLabel(button);
    label.fontSize = 18;
    PanelStyle::Localize(label, "AboutData_Button");
    button.sceneObject().SetActive(false);
    return button;
}

AboutHazardDataPanel& BuildAboutPanel(SceneUiBuilder& ui, platform::Transform& canvas) {
    auto& frame = ui.Panel("AboutDataPanel", canvas, {{0.2f, 0.15f}, {0.8f, 0.85f}}, PanelStyle::kFrame);
    auto& paper = ui.Panel("Paper", frame.transform(), {{0.005f, 0.005f}, {0.995f, 0.995f}}, PanelStyle::kPaper);
    auto& title = ui.Label("Title", paper.transform(), {{0.04f, 0.86f}, {0.96f, 0.97f}}, 28, TextAnchor::MiddleLeft,
                           PanelStyle::kInk);
    PanelStyle::Localize(title, "AboutData_Button");
    auto& body = ui.Label("Body", paper.transform(), {{0.04f, 0.16f}, {0.96f, 0.85f}}, 18, TextAnchor::UpperLeft,
                          PanelStyle::kInk);
    auto& close = ui.TextButton("CloseButton", paper.transform(), {{0.7f, 0.03f}, {0.96f, 0.13f}}, PanelStyle::kInk);
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(close), "Btn_Close");
    auto& panel = frame.sceneObject().AddComponent<AboutHazardDataPanel>();
    panel.txtBody = &body;
    panel.btnClose = &close;
    frame.sceneObject().SetActive(false);
    return panel;
}

}  // namespace

WhatIsHereBinding& WhatIsHereSceneBuilder::Build(Scene& scene, MapLayerBinding& layers, MapWindow& mapWindow,
                                                 platform::Canvas& screenCanvas) {
    SceneUiBuilder ui(scene);
    auto& binding = scene.CreateObject("WhatIsHereBinding").AddComponent<WhatIsHereBinding>();
    binding.mapLayerBinding = &layers;
    binding.mapWindow = &mapWindow;
    binding.veil = &BuildVeil(scene, mapWindow);
    binding.readoutPanel = &BuildReadout(ui, screenCanvas.transform());
    binding.zoomHint = &BuildZoomHint(ui, screenCanvas.transform());
    binding.btnAbout = &BuildAboutButton(ui, screenCanvas.transform());
    binding.aboutPanel = &BuildAboutPanel(ui, screenCanvas.transform());
    return binding;
}

DataDateText& WhatIsHereSceneBuilder::BuildDataDate(Scene& scene, platform::Button& nextButton) {
    SceneUiBuilder ui(scene);
    // Above the button, as wide as the window's middle.
    auto& label = ui.Label("DataDate", nextButton.transform(), {{-1.0f, 1.1f}, {2.0f, 1.6f}}, 20,
                           TextAnchor::MiddleCenter, PanelStyle::kInk);
    return label.sceneObject().AddComponent<DataDateText>();
}

}  // namespace QUVO_Base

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

// A panel as high as given, in canvas units, standing on the line its anchors give, in a short or a tall window.
void StandOn(platform::RectTransform& rect, float height) {
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, height});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

HazardDataVeil& BuildVeil(Scene& scene, MapWindow& mapWindow) {
    auto& object = scene.CreateObject("HazardDataVeil", &mapWindow.tileMapCtrl->sceneObject().transform());
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, WhatIsHereSceneBuilder::kVeilLift, 0.0f});
    object.AddComponent<platform::MeshFilter>();
    object.AddComponent<platform::MeshRenderer>();
    return object.AddComponent<HazardDataVeil>();
}

// At the left above the facility panel: one line per shown area layer.
HazardReadoutPanel& BuildReadout(SceneUiBuilder& ui, platform::Transform& area) {
    auto& paper = ui.Panel("HazardReadout", area, {{0.01f, 0.27f}, {0.5f, 0.27f}}, PanelStyle::kPaper);
    StandOn(*paper.rectTransform(), 64.0f);
    paper.raycastTarget = false;
    auto& text = ui.Label("Text", paper.transform(), {{0.02f, 0.05f}, {0.98f, 0.95f}}, 17, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    auto& panel = paper.sceneObject().AddComponent<HazardReadoutPanel>();
    panel.txtReadout = &text;
    paper.sceneObject().SetActive(false);
    return panel;
}

SceneObject& BuildZoomHint(SceneUiBuilder& ui, platform::Transform& area) {
    auto& paper = ui.Panel("ZoomInHint", area, {{0.52f, 0.27f}, {0.86f, 0.27f}}, PanelStyle::kPaper);
    StandOn(*paper.rectTransform(), 40.0f);
    paper.raycastTarget = false;
    auto& text =
        ui.Label("Text", paper.transform(), SceneUiBuilder::kFill, 16, TextAnchor::MiddleCenter, PanelStyle::kInk);
    PanelStyle::Localize(text, "WhatIsHere_ZoomIn");
    paper.sceneObject().SetActive(false);
    return paper.sceneObject();
}

// Just under the legend's lower left corner, so it moves with the legend.
platform::Button& BuildAboutButton(SceneUiBuilder& ui, platform::Transform& legend) {
    auto& button = ui.TextButton("AboutDataButton", legend, {{0.0f, 0.0f}, {0.0f, 0.0f}}, PanelStyle::kInk);
    auto& rect = *button.sceneObject().GetComponent<platform::RectTransform>();
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({200.0f, 36.0f});
    rect.SetAnchoredPosition({0.0f, -8.0f});
    auto& label = SceneUiBuilder::ButtonLabel(button);
    label.fontSize = 18;
    PanelStyle::Localize(label, "AboutData_Button");
    button.sceneObject().SetActive(false);
    return button;
}

AboutHazardDataPanel& BuildAboutPanel(SceneUiBuilder& ui, platform::Transform& dialog) {
    auto& frame = ui.Panel("AboutDataPanel", dialog, SceneUiBuilder::kFill, PanelStyle::kFrame);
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

WhatIsHereBinding& WhatIsHereSceneBuilder::Build(Scene& scene, HazardMapScenePresenter& presenter, MapWindow& mapWindow,
                                                 OverARMapUIWindow& overlay) {
    SceneUiBuilder ui(scene);
    platform::Transform& safeArea = overlay.overlayUICtrl->transform();
    platform::Transform& windowArea = *safeArea.Find("WindowArea");
    auto& binding = overlay.sceneObject().AddComponent<WhatIsHereBinding>();
    binding.hazardMapPresenter = &presenter;
    binding.mapWindow = &mapWindow;
    binding.veil = &BuildVeil(scene, mapWindow);
    binding.readoutPanel = &BuildReadout(ui, windowArea);
    binding.zoomHint = &BuildZoomHint(ui, windowArea);
    binding.btnAbout = &BuildAboutButton(ui, overlay.hazardLegendCtrl->transform());
    binding.aboutPanel = &BuildAboutPanel(ui, *safeArea.Find("PopUps")->Find("Dialog"));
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

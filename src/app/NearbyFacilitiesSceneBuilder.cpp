/*
 * Adds the nearby facilities list to an overlay that is already built: an open button in the
 * facility name panel and a hidden pop-up in the overlay's dialog. Build finds both places by
 * object name, creates the parts there and hands them to a new binding together with the
 * presenter. The overlay therefore needs its iconNamePanel and overlayUICtrl set, with the named
 * children in place, before Build is called.
 */
#include "app/NearbyFacilitiesSceneBuilder.h"

#include <string>

#include "app/PanelStyle.h"
#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::TextAnchor;
using platform::Transform;

// The rows fill the paper between the line under the title and the close button.
constexpr float kRowsTop = 0.75f;
constexpr float kRowPitch = 0.118f;
constexpr float kRowHeight = 0.106f;

platform::Button& BuildOpenButton(SceneUiBuilder& ui, IconNamePanel& namePanel) {
    Transform& background = *namePanel.transform().Find("Background");
    // Fits the gap that the name panel leaves between the distance, ending at 0.70, and the info
    // button, starting at 0.88; a change to either needs a change here.
    auto& button = ui.TextButton("NearbyButton", background, {{0.72f, 0.14f}, {0.86f, 0.86f}}, PanelStyle::kAccent);
    auto& label = SceneUiBuilder::ButtonLabel(button);
    label.fontSize = 16;
    PanelStyle::Localize(label, "Nearby_Button");
    return button;
}

NearbyFacilitiesPanel::Row BuildRow(SceneUiBuilder& ui, Transform& paper, std::size_t index) {
    const float top = kRowsTop - kRowPitch * static_cast<float>(index);
    auto& back =
        ui.Panel("Row" + std::to_string(index), paper, {{0.04f, top - kRowHeight}, {0.96f, top}}, Color::white());
    // The button sits on the row's own panel, so the press area is the row rather than one of its
    // labels.
    auto& button = back.sceneObject().AddComponent<platform::Button>();
    button.targetGraphic = &back;
    auto& name = ui.Label("Name", back.transform(), {{0.02f, 0.0f}, {0.64f, 1.0f}}, 18, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    auto& where = ui.Label("Where", back.transform(), {{0.64f, 0.0f}, {0.98f, 1.0f}}, 17, TextAnchor::MiddleRight,
                           PanelStyle::kAccent);
    return {&button, &name, &where};
}

NearbyFacilitiesPanel& BuildPanel(SceneUiBuilder& ui, Transform& dialog) {
    auto& frame = ui.Panel("NearbyFacilitiesPanel", dialog, SceneUiBuilder::kFill, PanelStyle::kFrame);
    auto& paper = ui.Panel("Paper", frame.transform(), {{0.005f, 0.005f}, {0.995f, 0.995f}}, PanelStyle::kPaper);
    auto& title = ui.Label("Title", paper.transform(), {{0.04f, 0.87f}, {0.96f, 0.98f}}, 26, TextAnchor::MiddleLeft,
                           PanelStyle::kInk);
    PanelStyle::Localize(title, "Nearby_Title");
    auto& from = ui.Label("From", paper.transform(), {{0.04f, 0.765f}, {0.96f, 0.865f}}, 16, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    // Shares the middle of the paper with the rows and is created before them, so they come later
    // among the paper's children.
    auto& none = ui.Label("None", paper.transform(), {{0.04f, 0.3f}, {0.96f, 0.7f}}, 20, TextAnchor::MiddleCenter,
                          PanelStyle::kInk);
    PanelStyle::Localize(none, "Nearby_None");
    auto& panel = frame.sceneObject().AddComponent<NearbyFacilitiesPanel>();
    // An index in panel.rows is also the row's place counted from the top.
    for (std::size_t i = 0; i < NearbyFacilities::kCount; ++i) {
        panel.rows.push_back(BuildRow(ui, paper.transform(), i));
    }
    auto& close = ui.TextButton("CloseButton", paper.transform(), {{0.7f, 0.02f}, {0.96f, 0.14f}}, PanelStyle::kInk);
    SceneUiBuilder::ButtonLabel(close).fontSize = 20;
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(close), "Btn_Close");
    close.sceneObject().AddComponent<PopUpCloseControl>();
    panel.txtFrom = &from;
    panel.txtNone = &none;
    panel.btnClose = &close;
    frame.sceneObject().SetActive(false);
    return panel;
}

}  // namespace

NearbyFacilitiesBinding& NearbyFacilitiesSceneBuilder::Build(platform::Scene& scene, HazardMapScenePresenter& presenter,
                                                             OverARMapUIWindow& overlay) {
    SceneUiBuilder ui(scene);
    Transform& dialog = *overlay.overlayUICtrl->transform().Find("PopUps")->Find("Dialog");
    // On the overlay's object rather than the pop-up's, so that closing the pop-up does not
    // deactivate the binding.
    auto& binding = overlay.sceneObject().AddComponent<NearbyFacilitiesBinding>();
    binding.hazardMapPresenter = &presenter;
    binding.btnOpen = &BuildOpenButton(ui, *overlay.iconNamePanel);
    binding.panel = &BuildPanel(ui, dialog);
    return binding;
}

}  // namespace QUVO_Base

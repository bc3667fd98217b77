/*
 * Builds the objects that show where hazard data is missing, and wires them to one
 * WhatIsHereBinding on the overlay. Build finds its parents in the overlay, has one helper make
 * each part and stores the result in the binding, which later shows, hides and places the parts.
 * The readouts, the zoom hint, the button and the panel start inactive, so none of them appears
 * before there is something to say. BuildDataDate stands apart and only adds a date label to a
 * button.
 */
#include "app/WhatIsHereSceneBuilder.h"

#include "app/PanelStyle.h"
#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "base_map/MapWindowBuilder.h"
#include "layer_presentation/ObjectUtil.h"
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

// The veil is a child of the tile map's object, so its lift is measured from the tiles and it
// moves with them. The mesh filter and renderer are added before the veil component, so they are
// in place when it is created. The map window's tileMapCtrl must already be set.
HazardDataVeil& BuildVeil(Scene& scene, MapWindow& mapWindow) {
    auto& object = scene.CreateObject("HazardDataVeil", &mapWindow.tileMapCtrl->sceneObject().transform());
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, WhatIsHereSceneBuilder::kVeilLift, 0.0f});
    object.AddComponent<platform::MeshFilter>();
    object.AddComponent<platform::MeshRenderer>();
    return object.AddComponent<HazardDataVeil>();
}

// One line per shown area layer, hidden until there is one.
HazardReadoutPanel& BuildReadout(SceneUiBuilder& ui, platform::Transform& area, SceneUiBuilder::Anchors anchors,
                                 int fontSize) {
    auto& paper = ui.Panel("HazardReadout", area, anchors, PanelStyle::kPaper);
    // The paper takes no pointer hits, so a drag or tap that starts on the readout still reaches
    // what lies under it.
    paper.raycastTarget = false;
    auto& text = ui.Label("Text", paper.transform(), {{0.02f, 0.05f}, {0.98f, 0.95f}}, fontSize, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    auto& panel = paper.sceneObject().AddComponent<HazardReadoutPanel>();
    panel.txtReadout = &text;
    paper.sceneObject().SetActive(false);
    return panel;
}

// Placed by the binding as the split changes; as high as two lines.
HazardReadoutPanel& BuildMapReadout(SceneUiBuilder& ui, platform::Transform& mapPart) {
    auto& panel = BuildReadout(ui, mapPart, SceneUiBuilder::kFill, 17);
    // The binding's PlaceOnMap sets anchors, pivot and position but not the size, so this one
    // stays. Both slots have equal upper and lower anchors, which makes 64 the real height, while
    // the zero leaves the width to the anchors. In the full map slot the readout hangs from 178 to
    // 242 units below the top edge.
    dynamic_cast<platform::RectTransform&>(panel.transform()).SetSizeDelta({0.0f, 64.0f});
    return panel;
}

// At the top of the camera view, in every split: the flood-depth panel is at its left, the water-level bar (in the
// device's rest pose), the compass mark and the split button at its right, the facility panel under it.
HazardReadoutPanel& BuildCameraReadout(SceneUiBuilder& ui, platform::Transform& arCanvas) {
    auto& panel = BuildReadout(ui, arCanvas, {{0.31f, 0.72f}, {0.54f, 0.97f}}, 15);
    // Has to follow BuildReadout, so that the text below the panel exists too. The layer is read
    // from the canvas, so the readout matches it whichever layer that is.
    ObjectUtil::SetLayerChildren(panel.sceneObject(), arCanvas.sceneObject().layer());
    return panel;
}

// Under the split button at the right, above the zoom buttons; two lines in a tall window.
SceneObject& BuildZoomHint(SceneUiBuilder& ui, platform::Transform& mapPart) {
    // Both vertical anchors lie on the top edge of the map's part, so the height comes from the
    // size below: the hint spans 66 to 122 units under that edge. When the split halves the map's
    // part, the hint moves down with its top edge.
    auto& paper = ui.Panel("ZoomInHint", mapPart, {{0.72f, 1.0f}, {0.98f, 1.0f}}, PanelStyle::kPaper);
    paper.rectTransform()->SetPivot({0.5f, 1.0f});
    paper.rectTransform()->SetSizeDelta({0.0f, 56.0f});
    paper.rectTransform()->SetAnchoredPosition({0.0f, -66.0f});
    paper.raycastTarget = false;
    auto& text =
        ui.Label("Text", paper.transform(), SceneUiBuilder::kFill, 16, TextAnchor::MiddleCenter, PanelStyle::kInk);
    PanelStyle::Localize(text, "WhatIsHere_ZoomIn");
    paper.sceneObject().SetActive(false);
    return paper.sceneObject();
}

// Just under the legend's lower left corner, so it moves with the legend.
platform::Button& BuildAboutButton(SceneUiBuilder& ui, platform::Transform& legend) {
    // All anchors meet in one point, so the size delta is the button's full size, 200 by 36. With
    // the pivot at its upper left, the button spans 8 to 44 units below the legend.
    auto& button = ui.TextButton("AboutDataButton", legend, {{0.0f, 0.0f}, {0.0f, 0.0f}}, PanelStyle::kInk);
    auto& rect = *button.sceneObject().GetComponent<platform::RectTransform>();
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({200.0f, 36.0f});
    rect.SetAnchoredPosition({0.0f, -8.0f});
    auto& label = SceneUiBuilder::ButtonLabel(button);
    label.fontSize = 18;
    PanelStyle::Localize(label, "AboutData_Button");
    // The binding's Refresh switches it on while there are area or icon layers, and off again when
    // both are gone.
    button.sceneObject().SetActive(false);
    return button;
}

// Fills the dialog with a framed sheet whose title reuses the text key of the button that opens
// it. The body starts without hazard text; the binding passes the entries to the panel's Open. No
// click is subscribed here: the panel is given its close button instead.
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
    close.sceneObject().AddComponent<PopUpCloseControl>();
    auto& panel = frame.sceneObject().AddComponent<AboutHazardDataPanel>();
    panel.txtBody = &body;
    panel.btnClose = &close;
    frame.sceneObject().SetActive(false);
    return panel;
}

}  // namespace

// The overlay must be built first: its overlayUICtrl and hazardLegendCtrl are used at once, and
// the children "WindowArea" and, under "PopUps", "Dialog" are looked up by name, so renaming them
// there means changing the names here. The binding's Start uses these references and the injected
// repositories, so both this function and Inject must have finished before it runs.
WhatIsHereBinding& WhatIsHereSceneBuilder::Build(Scene& scene, HazardMapScenePresenter& presenter, MapWindow& mapWindow,
                                                 OverARMapUIWindow& overlay, platform::Transform& arCanvas) {
    SceneUiBuilder ui(scene);
    platform::Transform& safeArea = overlay.overlayUICtrl->transform();
    platform::Transform& windowArea = *safeArea.Find("WindowArea");
    auto& binding = overlay.sceneObject().AddComponent<WhatIsHereBinding>();
    binding.hazardMapPresenter = &presenter;
    binding.mapWindow = &mapWindow;
    binding.veil = &BuildVeil(scene, mapWindow);
    // Made before the map readout and the zoom hint because it is their parent: the binding
    // resizes or hides this one rectangle, and both follow. The camera readout hangs on the AR
    // canvas instead and is not affected.
    auto& mapPart = ui.Rect("MapPart", windowArea, SceneUiBuilder::kFill);
    binding.mapPart = &mapPart;
    binding.readoutPanel = &BuildMapReadout(ui, mapPart);
    binding.arReadoutPanel = &BuildCameraReadout(ui, arCanvas);
    binding.zoomHint = &BuildZoomHint(ui, mapPart);
    binding.btnAbout = &BuildAboutButton(ui, overlay.hazardLegendCtrl->transform());
    binding.aboutPanel = &BuildAboutPanel(ui, *safeArea.Find("PopUps")->Find("Dialog"));
    return binding;
}

// The anchors go beyond the button on purpose: from -1 to 2 is three button widths, centred on it,
// and from 1.1 to 1.6 is half its height, starting a tenth above its top edge. As a child of the
// button, the label is shown and hidden with it.
DataDateText& WhatIsHereSceneBuilder::BuildDataDate(Scene& scene, platform::Button& nextButton) {
    SceneUiBuilder ui(scene);
    // Above the button, as wide as the window's middle.
    auto& label = ui.Label("DataDate", nextButton.transform(), {{-1.0f, 1.1f}, {2.0f, 1.6f}}, 20,
                           TextAnchor::MiddleCenter, PanelStyle::kInk);
    return label.sceneObject().AddComponent<DataDateText>();
}

}  // namespace QUVO_Base

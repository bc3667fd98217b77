/*
 * Builds the offline map download panel as one tree of UI objects and returns its view. Build adds
 * the view to the frame early and fills in its pointers as each control is made, with Button and
 * AreaDropdown making the repeated shapes. The control events are subscribed once the pointers are
 * set, and each one only forwards to a method of the view, so what a press does is decided there.
 * The panel is hidden as the last step.
 */
#include "app/TileMapCacheDownloadPanelBuilder.h"

#include "app/PanelStyle.h"
#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::TextAnchor;

// A white button with a dark label: the view tints the picture of the one that cannot be used.
platform::Button& Button(SceneUiBuilder& ui, const char* name, platform::Transform& parent,
                         SceneUiBuilder::Anchors anchors) {
    auto& button = ui.TextButton(name, parent, anchors, Color::white());
    SceneUiBuilder::ButtonLabel(button).color = PanelStyle::kInk;
    SceneUiBuilder::ButtonLabel(button).fontSize = 24;
    return button;
}

// The panel serves as both the drop-down's background and its target graphic, and the label inside
// it shows the current choice. No options are added here, so whoever uses the drop-down has to
// supply them.
platform::Dropdown& AreaDropdown(SceneUiBuilder& ui, platform::Transform& parent, SceneUiBuilder::Anchors anchors) {
    auto& picture = ui.Panel("AreaDropdown", parent, anchors, Color::white());
    auto& drop = picture.sceneObject().AddComponent<platform::Dropdown>();
    drop.targetGraphic = &picture;
    drop.captionText =
        &ui.Label("Label", picture.transform(), SceneUiBuilder::kFill, 24, TextAnchor::MiddleCenter, PanelStyle::kInk);
    return drop;
}

}  // namespace

TileMapCacheDownloadView& TileMapCacheDownloadPanelBuilder::Build(platform::Scene& scene, platform::Transform& parent) {
    SceneUiBuilder ui(scene);
    auto& frame = ui.Panel("TileMapCacheDownloadView", parent, SceneUiBuilder::kFill, PanelStyle::kFrame);
    auto& area = ui.Panel("Body", frame.transform(), {{0.005f, 0.005f}, {0.995f, 0.995f}}, PanelStyle::kPaper).transform();
    // The view's pointers are still unset here and are filled in below as the controls are made,
    // so nothing may use the view before the end of Build.
    auto& view = frame.sceneObject().AddComponent<TileMapCacheDownloadView>();
    PanelStyle::Localize(ui.Label("Title", area, {{0.05f, 0.86f}, {0.95f, 0.98f}}, 28, TextAnchor::MiddleCenter, PanelStyle::kInk),
              "Txt_CacheDL_Title");
    PanelStyle::Localize(ui.Label("AreaCaption", area, {{0.05f, 0.73f}, {0.68f, 0.84f}}, 20, TextAnchor::MiddleLeft, PanelStyle::kInk),
              "Txt_CacheDL_Area");
    // Shares the band from 0.73 to 0.84 with its caption, which ends at 0.68, so a change to one
    // band needs the same change to the other.
    view.dropCacheArea = &AreaDropdown(ui, area, {{0.7f, 0.73f}, {0.95f, 0.84f}});
    view.txtEstimate = &ui.Label("Estimate", area, {{0.05f, 0.62f}, {0.95f, 0.71f}}, 20, TextAnchor::MiddleLeft, PanelStyle::kInk);
    PanelStyle::Localize(ui.Label("ProgressCaption", area, {{0.05f, 0.5f}, {0.5f, 0.6f}}, 22, TextAnchor::MiddleLeft, PanelStyle::kInk),
              "Txt_CacheDL_Progress");
    view.txtCacheProgress =
        &ui.Label("Progress", area, {{0.55f, 0.5f}, {0.95f, 0.6f}}, 26, TextAnchor::MiddleRight, PanelStyle::kInk);
    view.txtFileSize = &ui.Label("FileSize", area, {{0.05f, 0.39f}, {0.95f, 0.48f}}, 20, TextAnchor::MiddleLeft, PanelStyle::kInk);
    view.txtMaxDLFileSize =
        &ui.Label("MaxFileSize", area, {{0.05f, 0.3f}, {0.95f, 0.39f}}, 20, TextAnchor::MiddleLeft, PanelStyle::kInk);

    // The three buttons share one row: each is 0.29 wide with a gap of 0.015, which takes them
    // from 0.05 to 0.34, 0.355 to 0.645 and 0.66 to 0.95.
    auto& start = Button(ui, "StartButton", area, {{0.05f, 0.05f}, {0.34f, 0.2f}});
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(start), "Btn_CacheDL_Start");
    auto& cancel = Button(ui, "CancelButton", area, {{0.355f, 0.05f}, {0.645f, 0.2f}});
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(cancel), "Btn_Cancel");
    auto& close = Button(ui, "CloseButton", area, {{0.66f, 0.05f}, {0.95f, 0.2f}});
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(close), "Btn_Close");
    close.sceneObject().AddComponent<PopUpCloseControl>();
    // Only start and cancel are handed to the view; the close button reaches it through its click
    // handler alone.
    view.btnCacheStart = &start;
    view.btnCacheCancel = &cancel;

    // Reads the pointer set above, so the drop-down must be assigned before this line. The handler
    // passes on the index of the chosen option, not its text.
    view.dropCacheArea->onValueChanged.Subscribe([&view](int index) { view.OnCacheAreaValueChanged(index); });
    start.onClick.Subscribe([&view] { view.OnCacheStartBtnClicked(); });
    cancel.onClick.Subscribe([&view] { view.OnCacheCancelBtnClicked(); });
    close.onClick.Subscribe([&view] { view.OnCloseBtnClicked(); });
    view.SetVisibility(false);
    return view;
}

}  // namespace QUVO_Base

/*
 * Builds the flood layer picker as a tree of UI objects under the given parent and returns the
 * view that runs it. Build makes the frame and switches it off, then fills it from the title down,
 * with LayerList turning the offered layers into the scrolling list. The view component is added
 * after the controls and gets pointers to the list, the progress panel and the percentage text.
 * Places are anchor rectangles, fractions of the parent from its lower left to its upper right
 * corner.
 */
#include "app/SelectFloodLayerScreenBuilder.h"

#include "app/LocalizedNameText.h"
#include "app/PanelStyle.h"
#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::TextAnchor;

// A fraction of the content's height, so four buttons fill it: the fourth spans 0.02 to 0.25, and
// a fifth starts at 0 and lies below the content's lower edge.
constexpr float kButtonHeight = 0.25f;

// The list's content: one white button per layer from the top; installed layers turn red.
platform::ScrollRect& LayerList(SceneUiBuilder& ui, platform::Transform& parent, const OfferedFloodLayers& offered) {
    auto& viewport = ui.Rect("List", parent, {{0.05f, 0.24f}, {0.95f, 0.84f}});
    auto& scroll = viewport.sceneObject().AddComponent<platform::ScrollRect>();
    scroll.horizontal = false;
    auto& content = ui.Rect("Content", viewport, SceneUiBuilder::kFill);
    scroll.content = &content;
    for (std::size_t i = 0; i < offered.layers.size(); ++i) {
        // For i = 1 the top is 0.75 and the button reaches down to 0.52; the 0.02 is the gap to
        // the next one, which starts at 0.5. With no layers offered the loop adds nothing, but the
        // scroll area and its content still exist.
        const float top = 1.0f - static_cast<float>(i) * kButtonHeight;
        const auto& layer = offered.layers[i];
        auto& button = ui.TextButton("btn_DL_" + layer.id.ToString(), content,
                                     {{0.0f, top - kButtonHeight + 0.02f}, {1.0f, top}}, Color::white());
        platform::Text& label = SceneUiBuilder::ButtonLabel(button);
        label.color = PanelStyle::kInk;
        label.fontSize = 22;
        label.sceneObject().AddComponent<LocalizedNameText>().names = layer.name;
    }
    return scroll;
}

}  // namespace

SelectFloodLayerView& SelectFloodLayerScreenBuilder::Build(platform::Scene& scene, platform::Transform& parent,
                                                           const OfferedFloodLayers& offered) {
    SceneUiBuilder ui(scene);
    auto& frame = ui.Panel("SelectFloodLayerView", parent, SceneUiBuilder::kFill, PanelStyle::kFrame);
    // The view collects its buttons when it first shows, so it is added to an object that is not shown yet.
    frame.sceneObject().SetActive(false);
    // The inset of 0.005 on each side lets the frame's colour show as a thin border around the
    // paper.
    auto& area =
        ui.Panel("Body", frame.transform(), {{0.005f, 0.005f}, {0.995f, 0.995f}}, PanelStyle::kPaper).transform();
    PanelStyle::Localize(
        ui.Label("Title", area, {{0.05f, 0.86f}, {0.95f, 0.98f}}, 28, TextAnchor::MiddleCenter, PanelStyle::kInk),
        "Txt_FloodLayer_Title");
    platform::ScrollRect& list = LayerList(ui, area, offered);

    auto& progress = ui.Rect("ProgressPanel", area, {{0.05f, 0.05f}, {0.62f, 0.2f}});
    PanelStyle::Localize(
        ui.Label("Caption", progress, {{0.0f, 0.0f}, {0.6f, 1.0f}}, 22, TextAnchor::MiddleLeft, PanelStyle::kInk),
        "Txt_FloodLayer_Downloading");
    // Not localised like the caption beside it: this text is handed to the view as its progress
    // display.
    auto& percent =
        ui.Label("Progress", progress, {{0.6f, 0.0f}, {1.0f, 1.0f}}, 22, TextAnchor::MiddleRight, PanelStyle::kInk);

    auto& close = ui.TextButton("CloseButton", area, {{0.66f, 0.05f}, {0.95f, 0.2f}}, Color::white());
    SceneUiBuilder::ButtonLabel(close).color = PanelStyle::kInk;
    SceneUiBuilder::ButtonLabel(close).fontSize = 24;
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(close), "Btn_Close");
    close.sceneObject().AddComponent<PopUpCloseControl>();

    // The list and its buttons must exist by now, because the view collects them when it first
    // shows.
    auto& view = frame.sceneObject().AddComponent<SelectFloodLayerView>();
    view.scrollSelectLayer = &list;
    view.progressPanel = &progress.sceneObject();
    view.txtDLProgress = &percent;
    // The handler holds the view by reference; both live in the same tree, the button below the
    // frame that carries the view.
    close.onClick.Subscribe([&view] { view.OnCloseBtnClicked(); });
    view.SetVisibility(false);
    return view;
}

}  // namespace QUVO_Base

/*
 * Builds a menu bar without its boxes: a root with the controller, a hidden background and a
 * bottom row whose layout group places the boxes later. The press sound is attached through the
 * controller's OnMenuBoxsCreated event, because the buttons it needs belong to boxes that Build
 * does not create.
 */
#include "app/MenuBarSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "pelmolib/SoundController.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

namespace {

// On the buttons themselves: the bar also selects items when another bar reports a choice, which is no press.
void PlaySoundOnPress(const MenuBoxBarController& bar) {
    using PelmoLib::Views::SoundController;
    const auto click = [] { SoundController::PlayOneShot(SoundController::AudioType::SE_BtnDef); };
    for (const auto& box : bar.menuBoxCtrls) {
        // The list may hold empty entries, which have no buttons to subscribe to.
        if (!box) {
            continue;
        }
        box->menuButton->onClick.Subscribe(click);
        for (const auto& item : box->menuBoxItemCtrls) {
            item->itemButton->onClick.Subscribe(click);
        }
    }
}

}  // namespace

platform::RectOffset MenuBarSceneBuilder::PaddingFor(float share) {
    // A share of 0.5 gives 16 and 0.33 gives 10.56, rounded to 11; a share above 1 is held at 1,
    // so the padding stays within kPadding.
    const int padding = static_cast<int>(std::lround(kPadding * std::clamp(share, 0.0f, 1.0f)));
    return {padding, padding, padding, padding};
}

MenuBoxBarController& MenuBarSceneBuilder::Build(platform::Scene& scene, platform::Transform& parent, int index) {
    SceneUiBuilder ui(scene);
    auto& root = ui.Rect("MenuBoxBar" + std::to_string(index), parent, SceneUiBuilder::kFill);
    auto& bar = root.sceneObject().AddComponent<MenuBoxBarController>();
    bar.bgImage = &ui.Panel("Background", root, SceneUiBuilder::kFill, platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // It shows while a group is unfolded; a tap on it folds the group.
    bar.bgImage->sceneObject().AddComponent<PopUpCloseControl>();
    bar.bgImage->sceneObject().SetActive(false);
    // Both vertical anchors are 0, so the row's height does not follow its parent; with the pivot
    // on the bottom edge, a height set later grows upwards.
    auto& row = ui.Rect("Boxes", root, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    row.SetPivot({0.5f, 0.0f});
    auto& layout = row.sceneObject().AddComponent<platform::HorizontalLayoutGroup>();
    layout.padding = {kPadding, kPadding, kPadding, kPadding};
    layout.spacing = kSpacing;
    layout.childAlignment = platform::TextAnchor::MiddleCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = true;
    layout.childKeepAspect = true;
    bar.layoutGroup = &layout;
    // The capture refers to the component itself, not to a local, so it stays valid after Build
    // returns.
    bar.OnMenuBoxsCreated.Subscribe([&bar] { PlaySoundOnPress(bar); });
    return bar;
}

}  // namespace QUVO_Base

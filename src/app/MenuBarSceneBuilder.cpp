#include "app/MenuBarSceneBuilder.h"

#include <string>

#include "app/SceneUiBuilder.h"
#include "pelmolib/SoundController.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

MenuBoxBarController& MenuBarSceneBuilder::Build(platform::Scene& scene, platform::Transform& canvas, int index) {
    SceneUiBuilder ui(scene);
    auto& root = ui.Rect("MenuBoxBar" + std::to_string(index), canvas, SceneUiBuilder::kFill);
    auto& bar = root.sceneObject().AddComponent<MenuBoxBarController>();
    // Clear, but it takes the taps around an unfolded group.
    bar.bgImage = &ui.Panel("Background", root, SceneUiBuilder::kFill, platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
    bar.bgImage->sceneObject().SetActive(false);
    auto& row = ui.Rect("Boxes", root, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    row.SetPivot({0.5f, 0.0f});
    row.SetAnchoredPosition({0.0f, kBottomMargin});
    auto& layout = row.sceneObject().AddComponent<platform::HorizontalLayoutGroup>();
    layout.spacing = kSpacing;
    layout.childAlignment = platform::TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    bar.layoutGroup = &layout;
    return bar;
}

void MenuBarSceneBuilder::FinishBoxes(MenuBoxBarController& bar) {
    const auto click = [] { PelmoLib::Views::SoundController::PlayOneShot(PelmoLib::Views::SoundController::AudioType::SE_BtnDef); };
    for (const auto& box : bar.menuBoxCtrls) {
        if (!box) {
            continue;
        }
        if (box->rectTransform) {
            box->rectTransform->SetSizeDelta({kBarHeight, kBarHeight});
        }
        box->menuButton->onClick.Subscribe(click);
        for (const auto& item : box->menuBoxItemCtrls) {
            item->itemButton->onClick.Subscribe(click);
        }
    }
}

}  // namespace QUVO_Base

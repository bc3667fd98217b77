/*
 * Builds a row of menu boxes from settings and turns their selection events into MenuBoxItemState
 * reports for outside subscribers. CreateMenuBoxs fills menuBoxCtrls near its end, so the calls
 * that take a box index find nothing until then. A press travels from the box to
 * MenuBoxItemSelected, which folds the previously open box, shows or hides the background and
 * raises OnMenuBoxItemSelected. Folding acts on currMenuBox and clears it, while
 * lastSelectedMenuBox outlives folding until ResetMenu.
 */
#include "hazard_map_screen/MenuBoxBarController.h"

#include "hazard_map_screen/MenuBoxFactory.h"
#include "pelmolib/EventTrggerUtility.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

using PelmoLib::Views::Utils::EventTrggerUtility;
using platform::Ref;

platform::Task<> MenuBoxBarController::CreateMenuBoxs(float barHeight) {
    if (!layoutGroup) {
        throw platform::NullReferenceException("layoutGroup is null!!");
    }
    // Sprite containers load before a box is made, so an exception from one leaves menuBoxCtrls
    // and the settings untouched.
    for (const auto& container : menuBoxSpriteContainers) {
        co_await container->CreateSprites();
    }
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&layoutGroup->transform())) {
        rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, barHeight);
    }
    std::vector<Ref<MenuBoxController>> created;
    for (const auto& setting : menuBoxSettins) {
        // A setting that throws takes up no position: with settings 0, 1 and 2 where 1 throws, the
        // box of setting 2 gets index 1 in menuBoxCtrls.
        try {
            Ref<MenuBoxController> box = co_await MenuBoxFactory::CreateMenuBoxCtrl(*setting, layoutGroup->sceneObject());
            // The token is kept beside its box because the handler captures this and OnDestroy has
            // to take it off again.
            boxSubscriptions_.emplace_back(
                box, box->OnItemSelected.Subscribe([this](MenuBoxController* target, MenuBoxController::MenuBoxState state) {
                    MenuBoxItemSelected(target, state);
                }));
            created.push_back(box);
        } catch (const std::exception&) {
            // The box is left out; the bar goes on with the next.
        }
    }
    if (bgImage) {
        auto& trigger = EventTrggerUtility::AddEventTrgger(bgImage->sceneObject());
        EventTrggerUtility::AddEntry(trigger, platform::EventTriggerType::PointerClick,
                                     [this](platform::BaseEventData&) { BgClicked(); });
    }
    // When no box was built, the earlier menuBoxCtrls stay and OnMenuBoxsCreated is not raised.
    const bool built = !created.empty();
    if (built) {
        menuBoxCtrls = std::move(created);
    }
    ResetMenu();
    menuBoxSettins.clear();
    if (built && OnMenuBoxsCreated.HasSubscribers()) {
        OnMenuBoxsCreated.Raise();
    }
}

void MenuBoxBarController::ResetMenu() {
    lastSelectedMenuBox = nullptr;
    for (const auto& box : menuBoxCtrls) {
        if (box) {
            box->ResetMenu();
        }
    }
    FoldCurrent();
}

void MenuBoxBarController::ChangeMenuBoxItemState(const MenuBoxItemState& state) {
    // Works on a copy because a matching radio item raises its selection event, and a subscriber
    // may change the list meanwhile.
    for (const auto& box : std::vector(menuBoxCtrls)) {
        if (box) {
            box->ChangeMenuBoxItemState(state);
        }
    }
}

void MenuBoxBarController::ChangeMenuBoxItemIndex(const MenuBoxItemIndex& index) {
    if (auto* box = BoxAt(index.menuBoxCtrlIndex)) {
        box->ChangeMenuBoxItemIndex(index.menuBoxItemIndex, index.isToggleOn);
    }
}

void MenuBoxBarController::ChangeMenuBoxSprite(int menuBoxIndex, const std::string& spriteListId, int spriteKey) {
    try {
        for (const auto& container : menuBoxSpriteContainers) {
            if (container->Id() != spriteListId) {
                continue;
            }
            // The picture is fetched before the box is touched, so a failing lookup changes
            // nothing. ResetMenu must come before SetMenuBoxSprite because it puts the normal
            // picture back and would overwrite the new one.
            auto sprite = container->GetSprite(spriteKey);
            if (auto* box = BoxAt(menuBoxIndex)) {
                box->ResetMenu();
                box->SetMenuBoxSprite(sprite);
            }
            return;
        }
    } catch (const std::exception&) {
        // A picture that cannot be shown leaves the box as it is.
    }
}

int MenuBoxBarController::GetMenuBoxSelectItemIdx(int menuBoxIdx) const {
    // An existing box with nothing selected gives -1, unlike the 0 for a missing box.
    const auto* box = BoxAt(menuBoxIdx);
    return box ? box->SelectedItemIdx() : 0;
}

int MenuBoxBarController::GetMenuBoxSelectLastIdx() const {
    for (std::size_t i = 0; i < menuBoxCtrls.size(); ++i) {
        // Without the null test, an empty lastSelectedMenuBox could match an entry whose box is
        // gone.
        if (lastSelectedMenuBox && menuBoxCtrls[i] == lastSelectedMenuBox) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MenuBoxBarController::BgClicked() { FoldCurrent(); }

platform::Task<> MenuBoxBarController::ReloadSprites() {
    for (const auto& box : std::vector(menuBoxCtrls)) {
        if (box) {
            co_await box->ReloadSprites();
        }
    }
}

void MenuBoxBarController::MenuBoxItemSelected(MenuBoxController* target,
                                               const MenuBoxController::MenuBoxState& state) {
    // The target has already changed its own fold state when this runs. If box A is open and B is
    // pressed, A is folded here and B becomes current; pressing B again finds it folded, so
    // FoldCurrent hides the background and clears currMenuBox.
    if (currMenuBox && currMenuBox.Get() != target && currMenuBox->isShowItems()) {
        currMenuBox->SetIsShowItems(false);
    }
    currMenuBox = target;
    lastSelectedMenuBox = target;
    if (target->isShowItems()) {
        if (bgImage) {
            bgImage->sceneObject().SetActive(true);
        }
    } else {
        FoldCurrent();
    }
    if (OnMenuBoxItemSelected.HasSubscribers()) {
        // A chosen item is reported as on; a press on the box itself reports the toggle state
        // after the change.
        OnMenuBoxItemSelected.Raise(
            MenuBoxItemState{state.isItem ? true : target->isToggleOn(), state.itemCode, state.customCode});
    }
}

// Hides the background and folds the unfolded box.
void MenuBoxBarController::FoldCurrent() {
    if (bgImage) {
        bgImage->sceneObject().SetActive(false);
    }
    if (currMenuBox) {
        currMenuBox->SetIsShowItems(false);
    }
    currMenuBox = nullptr;
}

MenuBoxController* MenuBoxBarController::BoxAt(int index) const {
    return index >= 0 && index < static_cast<int>(menuBoxCtrls.size())
               ? menuBoxCtrls[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

void MenuBoxBarController::OnDestroy() {
    for (const auto& [box, token] : boxSubscriptions_) {
        if (box) {
            box->OnItemSelected.Unsubscribe(token);
        }
    }
    boxSubscriptions_.clear();
    if (bgImage) {
        EventTrggerUtility::RemoveEntry(bgImage->sceneObject(), platform::EventTriggerType::PointerClick);
    }
}

}  // namespace QUVO_Base

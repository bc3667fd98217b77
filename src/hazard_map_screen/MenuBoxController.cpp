/*
 * Runs one menu box: its button, the items it can unfold and the picture it shows. A press comes
 * in through the button or an item, changes the box's state and picture first, and then goes out
 * through OnItemSelected, so subscribers read the new state. Create has to run before the rest,
 * because it supplies the button, the info and the items. Calls from code take the same path for
 * items but set a toggle without raising the event.
 */
#include "hazard_map_screen/MenuBoxController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "hazard_map_screen/MenuBoxFactory.h"
#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

void MenuBoxController::Create(platform::Button& button, MenuBoxInfo info,
                               std::vector<platform::Ref<MenuBoxItemController>> items) {
    menuButton = &button;
    menuBoxInfo = std::move(info);
    menuBoxItemCtrls = std::move(items);
    rectTransform = dynamic_cast<platform::RectTransform*>(&button.transform());
    // Tokens are stored in item order, and OnDestroy pairs them with the items by index, so the
    // two lists must keep matching.
    for (const auto& item : menuBoxItemCtrls) {
        itemSubscriptions_.push_back(
            item->OnSelected.Subscribe([this](MenuBoxItemController* selected) { MenuBoxItemSelected(selected); }));
    }
    button.onClick.Subscribe([this] { MenuBoxSelected(); });
    // Runs last because it draws the normal picture and folds the items, for which the button, the
    // info and the items must be set.
    ResetMenu();
}

void MenuBoxController::SetIsToggleOn(bool value) {
    _isToggleOn = value;
    ShowSprite(value ? menuBoxInfo.selectedSprite : menuBoxInfo.normalSprite);
}

void MenuBoxController::SetIsShowItems(bool value) {
    _isShowItems = value;
    ShowItems(value);
}

// Counts over the whole item list, so a radio group's hidden chosen item keeps its index. Gives -1
// when nothing is chosen, as after ResetMenu.
int MenuBoxController::SelectedItemIdx() const {
    for (std::size_t i = 0; i < menuBoxItemCtrls.size(); ++i) {
        if (selectedItem && menuBoxItemCtrls[i] == selectedItem) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Tells no subscriber. With selectedItem cleared, a radio group shows its full list at the next
// unfolding.
void MenuBoxController::ResetMenu() {
    _isToggleOn = false;
    ShowSprite(menuBoxInfo.normalSprite);
    SetIsShowItems(false);
    selectedItem = nullptr;
}

void MenuBoxController::ChangeMenuBoxItemState(const MenuBoxItemState& state) {
    switch (menuBoxInfo.menuBoxType) {
        case MenuBoxType::Button:
            return;
        case MenuBoxType::Toggle:
            if (menuBoxInfo.isCodeEqual(state.itemCode, state.customCode)) {
                SetIsToggleOn(state.isToggleOn);
            }
            return;
        case MenuBoxType::ButtonGroup:
        case MenuBoxType::RadioGroup:
            // A copy: a selection's subscribers may act on this box.
            for (const auto& item : std::vector(menuBoxItemCtrls)) {
                // Plain button items are passed over even when their code matches. If several
                // radio items match, they are selected one after another and the last stays
                // chosen.
                if (item && item->info.itemType == MenuBoxItemType::RadioButton &&
                    item->info.isCodeEqual(state.itemCode, state.customCode)) {
                    MenuBoxItemSelected(item.Get());
                }
            }
            return;
    }
}

void MenuBoxController::ChangeMenuBoxItemIndex(int idx, bool toggleOn) {
    switch (menuBoxInfo.menuBoxType) {
        case MenuBoxType::Button:
            return;
        case MenuBoxType::Toggle:
            SetIsToggleOn(toggleOn);
            return;
        case MenuBoxType::ButtonGroup:
        case MenuBoxType::RadioGroup:
            // toggleOn has no effect on a group: the item is selected as if it had been pressed,
            // and an index outside the list is ignored.
            if (idx >= 0 && idx < static_cast<int>(menuBoxItemCtrls.size())) {
                MenuBoxItemSelected(menuBoxItemCtrls[static_cast<std::size_t>(idx)].Get());
            }
            return;
    }
}

void MenuBoxController::SetMenuBoxSprite(const std::shared_ptr<platform::Sprite>& picture) {
    if (auto* image = menuButton ? menuButton->image() : nullptr) {
        image->sprite = picture;
    }
}

platform::Task<> MenuBoxController::ReloadSprites() {
    // The loads can outlast the box. This reference then turns null, which a plain this would not
    // show, and the coroutine ends before storing pictures.
    const platform::Ref<MenuBoxController> self(this);
    auto normal = co_await MenuBoxFactory::LoadMenuBoxSprite(menuBoxInfo.normalResourceName);
    auto selected = co_await MenuBoxFactory::LoadMenuBoxSprite(menuBoxInfo.selectedResourceName);
    if (!self) {
        co_return;
    }
    // Both pictures are stored after both loads, so a load that throws leaves the old pair in use.
    menuBoxInfo.normalSprite = std::move(normal);
    menuBoxInfo.selectedSprite = std::move(selected);
    for (const auto& item : std::vector(menuBoxItemCtrls)) {
        if (!item) {
            continue;
        }
        auto itemNormal = co_await MenuBoxFactory::LoadMenuBoxSprite(item->info.normalResourceName);
        auto itemSelected = co_await MenuBoxFactory::LoadMenuBoxSprite(item->info.selectedResourceName);
        if (!self || !item) {
            co_return;
        }
        item->info.normalSprite = std::move(itemNormal);
        item->info.selectedSprite = std::move(itemSelected);
        if (auto* image = item->itemButton ? item->itemButton->image() : nullptr) {
            image->sprite = item->info.normalSprite;
        }
    }
    if (selectedItem) {
        ShowSprite(selectedItem->info.selectedSprite);
    } else {
        ShowSprite(_isToggleOn ? menuBoxInfo.selectedSprite : menuBoxInfo.normalSprite);
    }
}

void MenuBoxController::Dump(nlohmann::json& out) const {
    // The names are indexed by the enum's value, so their order must follow MenuBoxType.
    constexpr const char* kTypes[] = {"Button", "Toggle", "ButtonGroup", "RadioGroup"};
    out["menuBoxType"] = kTypes[static_cast<std::size_t>(menuBoxInfo.menuBoxType)];
    out["itemCode"] = MenuItemCodeName(menuBoxInfo.itemCode);
    out["itemCustomCode"] = menuBoxInfo.itemCustomCode;
    out["isToggleOn"] = _isToggleOn;
    out["isShowItems"] = _isShowItems;
    out["selectedItemIdx"] = SelectedItemIdx();
}

void MenuBoxController::MenuBoxSelected() {
    // The change comes before the event because the bar's handler reads isShowItems and
    // isToggleOn.
    ChangeMenuBox();
    OnItemSelected.Raise(this, MenuBoxState{false, menuBoxInfo.itemCode, menuBoxInfo.itemCustomCode});
}

void MenuBoxController::MenuBoxItemSelected(MenuBoxItemController* item) {
    if (item == nullptr) {
        return;
    }
    ChangeMenuBoxItem(*item);
    OnItemSelected.Raise(this, MenuBoxState{true, item->info.itemCode, item->info.itemCustomCode});
}

// A chosen radio item lends the button its selected picture. A plain item just folds the list and
// leaves selectedItem as it was.
void MenuBoxController::ChangeMenuBoxItem(MenuBoxItemController& itemCtrl) {
    SetIsShowItems(false);
    if (itemCtrl.info.itemType == MenuBoxItemType::RadioButton) {
        selectedItem = &itemCtrl;
        ShowSprite(itemCtrl.info.selectedSprite);
    }
}

void MenuBoxController::ChangeMenuBox() {
    switch (menuBoxInfo.menuBoxType) {
        case MenuBoxType::Toggle:
            SetIsToggleOn(!_isToggleOn);
            break;
        case MenuBoxType::ButtonGroup:
        case MenuBoxType::RadioGroup:
            SetIsShowItems(!_isShowItems);
            break;
        case MenuBoxType::Button:
            break;
    }
}

// The items stand in a column above the box, each the box's size; a radio group leaves its chosen item out. Where
// the canvas is too low for them all (a wide window), the column goes on in the next one towards the middle.
void MenuBoxController::ShowItems(bool isShow) {
    const platform::Vector2 size = rectTransform ? rectTransform->rect().size() : platform::Vector2::zero();
    const ItemColumns columns = FitItemColumns(size);
    int placed = 0;
    for (const auto& item : menuBoxItemCtrls) {
        if (!item) {
            continue;
        }
        auto& object = item->sceneObject();
        const bool skip = menuBoxInfo.menuBoxType == MenuBoxType::RadioGroup && item == selectedItem;
        if (!isShow || skip) {
            object.SetActive(false);
            continue;
        }
        object.SetActive(true);
        if (rectTransform && item->rectTransform) {
            item->rectTransform->SetSizeDelta(size);
            // With two rows, a step of 100 and a height of 80, the third item has placed 2, so
            // column 1, row 1 and position (100, 80). Skipped items do not count, so they leave no
            // gap.
            const int column = placed / columns.rows;
            const int row = placed % columns.rows + 1;
            ++placed;
            item->rectTransform->SetLocalPosition(
                {columns.step * static_cast<float>(column), size.y * static_cast<float>(row), 0.0f});
        }
    }
}

// As many rows as fit between the box's top and the top of its root canvas (all of them outside a canvas); the
// columns step towards the canvas's middle.
MenuBoxController::ItemColumns MenuBoxController::FitItemColumns(platform::Vector2 size) const {
    const int count = static_cast<int>(menuBoxItemCtrls.size());
    const auto* canvas = sceneObject().GetComponentInParent<platform::Canvas>(true);
    // These cases must leave before the arithmetic below: a height of 0 would be a divisor, and
    // clamp needs an upper bound of at least 1. max keeps rows above 0 for ShowItems, which
    // divides by it.
    if (canvas == nullptr || !rectTransform || size.y <= 0.0f || count == 0) {
        return {std::max(count, 1), size.x};
    }
    const auto area = canvas->rootCanvas().rectTransform().GetWorldCorners();
    const auto box = rectTransform->GetWorldCorners();
    const float scale = rectTransform->lossyScale().y;
    // Dividing by the scale turns the world distance into the box's own units. With 600 between
    // the tops, a scale of 2 and a height of 80, space is 300 and 3.75 is cut to 3 rows; five
    // items then stand in columns of three and two. Too little space for one row still gives 1.
    const float space = scale > 0.0f ? (area[1].y - box[1].y) / scale : 0.0f;
    const int rows = std::clamp(static_cast<int>(space / size.y), 1, count);
    // Two opposite corners added give twice the centre, so the comparison needs no halving. A box
    // right of the middle gets a negative step and its columns go left.
    const bool rightHalf = box[0].x + box[2].x > area[0].x + area[2].x;
    return {rows, rightHalf ? -size.x : size.x};
}

void MenuBoxController::ShowSprite(const std::shared_ptr<platform::Sprite>& picture) {
    auto* image = menuButton ? menuButton->image() : nullptr;
    if (image == nullptr) {
        platform::EngineLog::Error("menuButton.targetGraphicはImageではありません");
        return;
    }
    image->sprite = picture;
}

void MenuBoxController::OnDestroy() {
    // An item may be gone before the box, but its entry keeps its place, so the indexes still pair
    // up.
    for (std::size_t i = 0; i < itemSubscriptions_.size() && i < menuBoxItemCtrls.size(); ++i) {
        if (menuBoxItemCtrls[i]) {
            menuBoxItemCtrls[i]->OnSelected.Unsubscribe(itemSubscriptions_[i]);
        }
    }
    itemSubscriptions_.clear();
}

}  // namespace QUVO_Base

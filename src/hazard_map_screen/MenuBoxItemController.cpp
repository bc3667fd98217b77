/*
 * Connects an item's button to its OnSelected event, so a group box can listen to items instead of
 * buttons. Create must run before a press can be reported, and OnDestroy cuts both links.
 */
#include "hazard_map_screen/MenuBoxItemController.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace QUVO_Base {

void MenuBoxItemController::Create(platform::Button& button, MenuBoxItemInfo itemInfo) {
    itemButton = &button;
    rectTransform = dynamic_cast<platform::RectTransform*>(&button.transform());
    info = std::move(itemInfo);
    // The listener captures this, which is why OnDestroy must clear it from the button.
    button.onClick.Subscribe([this] { OnSelected.Raise(this); });
}

void MenuBoxItemController::Dump(nlohmann::json& out) const {
    out["itemType"] = info.itemType == MenuBoxItemType::RadioButton ? "RadioButton" : "Button";
    out["itemCode"] = MenuItemCodeName(info.itemCode);
    out["itemCustomCode"] = info.itemCustomCode;
}

void MenuBoxItemController::OnDestroy() {
    if (itemButton) {
        itemButton->onClick.Clear();
    }
    OnSelected.Clear();
}

}  // namespace QUVO_Base

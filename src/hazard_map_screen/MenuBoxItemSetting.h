#pragma once

#include <string>

#include "hazard_map_screen/MenuBoxItemType.h"
#include "hazard_map_screen/MenuItemCode.h"

namespace QUVO_Base {

// One item of a group box.
struct MenuBoxItemSetting {
    MenuBoxItemType itemType = MenuBoxItemType::Button;
    std::string normalResourceName;
    std::string selectedResourceName;
    MenuItemCode itemCode = MenuItemCode::None;
    std::string itemCustomCode;
};

}  // namespace QUVO_Base

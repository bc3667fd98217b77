#pragma once

#include <string>

#include "hazard_map_screen/MenuItemCode.h"

namespace QUVO_Base {

// What a bar reports when a box or item is pressed, and the state shown without a press.
struct MenuBoxItemState {
    bool isToggleOn = true;
    MenuItemCode itemCode = MenuItemCode::None;
    std::string customCode;
};

}  // namespace QUVO_Base

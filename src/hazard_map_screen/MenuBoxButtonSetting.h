#pragma once

#include <string>

#include "hazard_map_screen/MenuBoxSettingBase.h"
#include "hazard_map_screen/MenuItemCode.h"

namespace QUVO_Base {

// A box that is a button or, with isToggleButton, an on/off toggle showing selectedResourceName while on.
class MenuBoxButtonSetting : public MenuBoxSettingBase {
  public:
    std::string selectedResourceName;
    MenuItemCode itemCode = MenuItemCode::None;
    std::string itemCustomCode;
    bool isToggleButton = false;
};

}  // namespace QUVO_Base

#pragma once

#include <vector>

#include "hazard_map_screen/MenuBoxItemSetting.h"
#include "hazard_map_screen/MenuBoxSettingBase.h"

namespace QUVO_Base {

// A box that unfolds its items above it; a radio group remembers the chosen item and shows its picture.
class MenuBoxGroupSetting : public MenuBoxSettingBase {
  public:
    bool isRadioGroup = false;
    std::vector<MenuBoxItemSetting> menuBoxItemSettings;
};

}  // namespace QUVO_Base

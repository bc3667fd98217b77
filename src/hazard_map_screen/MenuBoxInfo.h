/*
 * Adds the box's kind to the shared pictures and codes, so that callers can tell groups from
 * single buttons.
 */
#pragma once

#include "hazard_map_screen/MenuBoxElementInfo.h"
#include "hazard_map_screen/MenuBoxType.h"

namespace QUVO_Base {

class MenuBoxInfo : public MenuBoxElementInfo {
  public:
    MenuBoxType menuBoxType = MenuBoxType::Button;

    bool isGroup() const { return menuBoxType == MenuBoxType::ButtonGroup || menuBoxType == MenuBoxType::RadioGroup; }
    // The copy shares its sprites with the original.
    MenuBoxInfo Clone() const { return *this; }
};

}  // namespace QUVO_Base

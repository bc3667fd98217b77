/*
 * Adds the item's kind to the shared pictures and codes; copies share the same sprites.
 */
#pragma once

#include "hazard_map_screen/MenuBoxElementInfo.h"
#include "hazard_map_screen/MenuBoxItemType.h"

namespace QUVO_Base {

class MenuBoxItemInfo : public MenuBoxElementInfo {
  public:
    MenuBoxItemType itemType = MenuBoxItemType::Button;

    MenuBoxItemInfo Clone() const { return *this; }
};

}  // namespace QUVO_Base

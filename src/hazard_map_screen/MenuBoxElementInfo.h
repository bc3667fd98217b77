#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "hazard_map_screen/MenuItemCode.h"
#include "platform/engine/Sprite.h"

namespace QUVO_Base {

// What a built box or item shows and reports.
class MenuBoxElementInfo {
  public:
    std::shared_ptr<platform::Sprite> normalSprite;
    std::shared_ptr<platform::Sprite> selectedSprite;
    // The pictures' resource names, to load them again in another language.
    std::string normalResourceName;
    std::string selectedResourceName;
    MenuItemCode itemCode = MenuItemCode::None;
    std::string itemCustomCode;

    // Equal codes and equal custom texts; an absent custom text is the empty one.
    bool isCodeEqual(MenuItemCode code, std::string_view customCode) const {
        return itemCode == code && itemCustomCode == customCode;
    }
};

}  // namespace QUVO_Base

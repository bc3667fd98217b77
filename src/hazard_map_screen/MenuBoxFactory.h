#pragma once

#include <memory>
#include <string>

#include "hazard_map_screen/MenuBoxController.h"
#include "hazard_map_screen/MenuBoxItemController.h"
#include "hazard_map_screen/MenuBoxItemSetting.h"
#include "hazard_map_screen/MenuBoxSettingBase.h"
#include "platform/core/Task.h"
#include "platform/core/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"

namespace QUVO_Base {

// Builds menu boxes and their items from their settings, with pictures loaded as localised resources.
class MenuBoxFactory {
  public:
    static constexpr platform::Color pressedColor{0.9f, 0.9f, 0.9f, 1.0f};

    MenuBoxFactory() = delete;

    // Fails for a setting of another kind; its pictures' failures propagate.
    static platform::Task<platform::Ref<MenuBoxController>> CreateMenuBoxCtrl(const MenuBoxSettingBase& setting,
                                                                              platform::SceneObject& parent);
    // The picture of that name in the current language; none when no language has it.
    static platform::Task<std::shared_ptr<platform::Sprite>> LoadMenuBoxSprite(std::string resourceName);

    static MenuBoxItemController& CreateMenuBoxItemCtrl(const MenuBoxItemSetting& itemSetting,
                                                        platform::SceneObject& parent,
                                                        std::shared_ptr<platform::Sprite> normalSprite,
                                                        std::shared_ptr<platform::Sprite> selectedSprite);
    // A button tinted grey while pressed, showing the picture, attached to parent on its drawing layer.
    static platform::Button& CreateColorTintButton(std::shared_ptr<platform::Sprite> picture,
                                                   platform::SceneObject& parent);
    // "menuItem_" + the code's name, + "_" + the custom code when there is one.
    static std::string ItemObjectName(const MenuBoxItemSetting& itemSetting);
};

}  // namespace QUVO_Base

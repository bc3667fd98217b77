#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "hazard_map_screen/MenuBoxItemSetting.h"
#include "hazard_map_screen/MenuBoxSettingBase.h"
#include "hazard_map_screen/MenuBoxSpriteContainerBase.h"

namespace QUVO_Base {

// The menu bars of the deployment's menu file: one bar per top-menu entry, each with its boxes and sprite
// containers. A box that is wrong (unknown code, a custom code of the wrong form for its code, a radio group
// without items, a field of the wrong type) is left out; a bar that cannot be read becomes an empty bar at its
// position, so the menu numbers still pick the right bars. Each problem is one error line naming the file, the
// bar, the box and the field.
class MenuBoxBarDefinitions {
  public:
    struct Bar {
        std::string name;
        std::vector<std::unique_ptr<MenuBoxSettingBase>> menuBoxSettins;
        std::vector<std::unique_ptr<MenuBoxSpriteContainerBase>> menuBoxSpriteContainers;
    };

    // The file name in messages.
    static constexpr std::string_view kFileName = "menus.json";
    // The boxes that the screen selects when it starts: box 1 of every bar is the layer group, and bar 0's
    // box 2 is a group of at least kFirstBarBox2MinItems items.
    static constexpr int kLayerGroupBox = 1;
    static constexpr int kFirstBarGroupBox = 2;
    static constexpr std::size_t kFirstBarBox2MinItems = 3;

    // Exactly barCount bars; text that is no JSON object gives barCount empty bars.
    static std::vector<Bar> Read(std::string_view text, std::size_t barCount);
    // Throws FormatException with the reason when the custom code does not have the form its code reads.
    static void CheckCustomCode(MenuItemCode code, std::string_view customCode);

  private:
    static Bar ReadBar(const nlohmann::json& bar, std::size_t index);
    static std::unique_ptr<MenuBoxSettingBase> ReadBox(const nlohmann::json& box);
    static MenuBoxItemSetting ReadItem(const nlohmann::json& item);
    static std::unique_ptr<MenuBoxSpriteContainerBase> ReadSpriteContainer(const nlohmann::json& container);
    static void CheckPositions(const Bar& bar, std::size_t index);
};

}  // namespace QUVO_Base

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QUVO_Base {

// The action a menu box or item stands for; its custom code is the action's parameter.
enum class MenuItemCode : std::int32_t {
    None = 0,
    Gps = 1,
    LaunchApp = 2,
    ShowBrowser = 3,
    GotoTop = 4,
    GotoLocation = 5,
    ChangeMap = 6,
    ChangeAllHazardLayers = 7,
    DownloadCacheMap = 8,
    DeleteCacheMap = 9,
    ChangeHazardLayerMultiTime = 10,
    AllCustomCode = 11,
    AddHazardLayer = 12,
    RemovHazardLayer = 13,
    ChangeAreaHazardLayer = 14,
    ChangeIconHazardLayer = 15,
    ResetLocation = 16,
};

// The enumerator's name ("ChangeMap"); the number for a value outside the enumeration.
std::string MenuItemCodeName(MenuItemCode code);
// The code of an enumerator's exact name; none for anything else.
std::optional<MenuItemCode> ParseMenuItemCode(std::string_view name);

}  // namespace QUVO_Base

/*
 * Converts between menu codes and their names through one table, used for logs, dumps and object
 * names as well as for parsing.
 */
#include "hazard_map_screen/MenuItemCode.h"

#include <array>

namespace QUVO_Base {
namespace {

// A name's position must equal its enumerator's value, because both functions convert between
// index and code by a cast. A new enumerator needs its name at that index and a larger array size.
constexpr std::array<std::string_view, 17> kNames{
    "None",          "Gps",
    "LaunchApp",     "ShowBrowser",
    "GotoTop",       "GotoLocation",
    "ChangeMap",     "ChangeAllHazardLayers",
    "DownloadCacheMap", "DeleteCacheMap",
    "ChangeHazardLayerMultiTime", "AllCustomCode",
    "AddHazardLayer", "RemovHazardLayer",
    "ChangeAreaHazardLayer", "ChangeIconHazardLayer",
    "ResetLocation",
};

}  // namespace

std::string MenuItemCodeName(MenuItemCode code) {
    const auto index = static_cast<std::size_t>(code);
    // A negative value becomes a huge index and also takes the number branch, so -1 gives "-1".
    return index < kNames.size() ? std::string(kNames[index]) : std::to_string(static_cast<std::int32_t>(code));
}

std::optional<MenuItemCode> ParseMenuItemCode(std::string_view name) {
    // The match is case-sensitive and does not read numbers: "ChangeMap" gives code 6, while
    // "changemap" and "6" give none.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<MenuItemCode>(i);
        }
    }
    return std::nullopt;
}

}  // namespace QUVO_Base

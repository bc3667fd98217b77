/*
 * Turns the JSON text of the menu file into settings and sprite containers for a fixed number of
 * bars, logging problems instead of passing them to the caller. Read goes through the bars,
 * ReadBar through a bar's boxes and containers, and ReadBox and ReadItem down to the fields. The
 * field helpers throw FormatException, ReadBox adds the item's number, and ReadBar catches the
 * error, logs it and drops just the box or container concerned. CheckPositions then looks at the
 * boxes that are left.
 */
#include "hazard_map_screen/MenuBoxBarDefinitions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "hazard_map_screen/MenuBoxButtonSetting.h"
#include "hazard_map_screen/MenuBoxGroupSetting.h"
#include "hazard_map_screen/MenuBoxSpriteArray.h"
#include "hazard_map_screen/MenuBoxSpriteDictionary.h"
#include "hazard_map_screen/MenuCustomCode.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/TextFields.h"

namespace QUVO_Base {
namespace {

using nlohmann::json;
using platform::FormatException;

// A field's problem: the field's name and why.
FormatException FieldError(std::string_view field, const std::string& reason) {
    return FormatException(std::string(field) + ": " + reason);
}

// A missing field and a null one both read as empty text, so callers cannot tell them apart; a
// value of another type throws instead of being converted.
std::string Text(const json& object, std::string_view field) {
    const auto found = object.find(field);
    if (found == object.end() || found->is_null()) {
        return "";
    }
    if (!found->is_string()) {
        throw FieldError(field, "not a text");
    }
    return found->get<std::string>();
}

bool Flag(const json& object, std::string_view field) {
    const auto found = object.find(field);
    if (found == object.end() || found->is_null()) {
        return false;
    }
    if (!found->is_boolean()) {
        throw FieldError(field, "not true or false");
    }
    return found->get<bool>();
}

MenuItemCode Code(const json& object) {
    // Leaving the code out is allowed and gives None, but an unknown name throws, so a misspelt
    // code does not pass as None.
    const std::string name = Text(object, "itemCode");
    if (name.empty()) {
        return MenuItemCode::None;
    }
    const auto code = ParseMenuItemCode(name);
    if (!code) {
        throw FieldError("itemCode", "unknown code \"" + name + "\"");
    }
    return *code;
}

std::string CustomCode(const json& object, MenuItemCode code) {
    std::string customCode = Text(object, "itemCustomCode");
    try {
        MenuBoxBarDefinitions::CheckCustomCode(code, customCode);
    } catch (const FormatException& e) {
        throw FieldError("itemCustomCode", e.what());
    }
    return customCode;
}

// Spaces around the number are accepted, so "3, 4" passes field by field; a negative number is not
// an identifier.
bool IsLayerId(std::string_view text) {
    const auto value = platform::NumberText::Parse<int>(platform::TrimText(text));
    return value && *value >= 0;
}

// Both limits belong to the range. A NaN fails the comparisons and is rejected like a number
// outside it.
bool IsNumberIn(std::string_view text, double low, double high) {
    const auto value = platform::NumberText::Parse<double>(platform::TrimText(text));
    return value && *value >= low && *value <= high;
}

void CheckLayerIds(std::string_view customCode, bool single) {
    const auto ids = platform::SplitFields(customCode, ',');
    // With single set, "3,4" gives two fields and is refused here, before the loop would have
    // accepted both.
    if (single && (ids.size() != 1 || !IsLayerId(ids.front()))) {
        throw FormatException("one layer identifier expected, not \"" + std::string(customCode) + "\"");
    }
    for (const auto id : ids) {
        if (!IsLayerId(id)) {
            throw FormatException("layer identifiers separated by commas expected, not \"" +
                                  std::string(customCode) + "\"");
        }
    }
}

std::string BarLabel(std::size_t index, const std::string& name) {
    return "bar " + std::to_string(index) + (name.empty() ? "" : " (" + name + ")");
}

void LogProblem(const std::string& where, const std::string& what) {
    platform::EngineLog::Error(std::string(MenuBoxBarDefinitions::kFileName) + ": " + where + ": " + what);
}

// The pointer refers into object and lasts no longer than it. Null means the list was not given,
// which callers can tell apart from an empty list.
const json* Array(const json& object, std::string_view field) {
    const auto found = object.find(field);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    if (!found->is_array()) {
        throw FieldError(field, "not a list");
    }
    return &*found;
}

}  // namespace

void MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode code, std::string_view customCode) {
    switch (code) {
        case MenuItemCode::LaunchApp:
        case MenuItemCode::ShowBrowser:
            if (platform::TrimText(customCode).empty()) {
                throw FormatException(code == MenuItemCode::LaunchApp ? "the app's scheme name is missing"
                                                                      : "the page address is missing");
            }
            return;
        case MenuItemCode::GotoLocation: {
            // The longitude comes first: "139.5,35.5" passes, while "35.5,139.5" fails because
            // 139.5 lies above the latitude limit of 90.
            const auto parts = platform::SplitFields(customCode, ',');
            if (parts.size() != 2 || !IsNumberIn(parts[0], -180.0, 180.0) || !IsNumberIn(parts[1], -90.0, 90.0)) {
                throw FormatException("longitude and latitude separated by a comma expected, not \"" +
                                      std::string(customCode) + "\"");
            }
            return;
        }
        case MenuItemCode::ChangeMap:
            // The returned value is not used, so this case can refuse a text only through an
            // exception from the call.
            MenuCustomCode::MapType(customCode);
            return;
        case MenuItemCode::ChangeAllHazardLayers:
        case MenuItemCode::ChangeHazardLayerMultiTime:
        case MenuItemCode::ChangeAreaHazardLayer:
        case MenuItemCode::ChangeIconHazardLayer:
            CheckLayerIds(customCode, false);
            return;
        case MenuItemCode::AddHazardLayer:
        case MenuItemCode::RemovHazardLayer:
            CheckLayerIds(customCode, true);
            return;
        case MenuItemCode::AllCustomCode:
            // The first field is the action's name, so "|x" is refused, while a name with nothing
            // after it passes.
            if (platform::SplitFields(customCode, '|').front().empty()) {
                throw FormatException("the custom action's name before \"|\" is missing");
            }
            return;
        // These codes accept whatever custom code stands in the file, and CustomCode hands it on
        // as it was written.
        case MenuItemCode::None:
        case MenuItemCode::Gps:
        case MenuItemCode::GotoTop:
        case MenuItemCode::DownloadCacheMap:
        case MenuItemCode::DeleteCacheMap:
        case MenuItemCode::ResetLocation:
            return;
    }
}

std::vector<MenuBoxBarDefinitions::Bar> MenuBoxBarDefinitions::Read(std::string_view text, std::size_t barCount) {
    // The result gets its full length first, so a bar that is missing or fails leaves an empty Bar
    // at its own index.
    std::vector<Bar> bars(barCount);
    // With exceptions switched off, broken JSON yields a discarded value, which is no object and
    // so lands in the else branch. list points into root, so root must outlive the loop.
    json root = json::parse(text, nullptr, false);
    const json* list = nullptr;
    if (root.is_object() && root.contains("bars") && root["bars"].is_array()) {
        list = &root["bars"];
    } else {
        LogProblem("bars", root.is_discarded() ? "the file is no JSON" : "a list of bars expected");
    }
    const std::size_t given = list ? list->size() : 0;
    for (std::size_t i = 0; i < barCount; ++i) {
        if (i >= given) {
            LogProblem(BarLabel(i, ""), "missing: one bar per top-menu entry is needed");
            continue;
        }
        bars[i] = ReadBar((*list)[i], i);
        CheckPositions(bars[i], i);
    }
    if (given > barCount) {
        LogProblem(BarLabel(barCount, ""), "more bars than top-menu entries; the extra bars are not used");
    }
    return bars;
}

MenuBoxBarDefinitions::Bar MenuBoxBarDefinitions::ReadBar(const json& bar, std::size_t index) {
    Bar result;
    const json* boxes = nullptr;
    const json* containers = nullptr;
    try {
        if (!bar.is_object()) {
            throw FormatException("not an object");
        }
        // The name is read first so that an error in boxes or spriteContainers can be logged with
        // it. A wrong type in one of these three fields gives up the whole bar.
        result.name = Text(bar, "name");
        boxes = Array(bar, "boxes");
        containers = Array(bar, "spriteContainers");
    } catch (const std::exception& e) {
        LogProblem(BarLabel(index, result.name), std::string(e.what()) + "; the bar is left empty");
        return Bar{result.name, {}, {}};
    }
    const std::string barLabel = BarLabel(index, result.name);
    for (std::size_t b = 0; boxes && b < boxes->size(); ++b) {
        const json& box = (*boxes)[b];
        // The name is picked out by hand, without Text, because a name of the wrong type must not
        // throw out here, where neither this method nor Read would catch it.
        const std::string name = box.is_object() && box.contains("menuBoxName") && box["menuBoxName"].is_string()
                                     ? " (" + box["menuBoxName"].get<std::string>() + ")"
                                     : "";
        try {
            // b counts the boxes in the file, while a dropped box takes no place in
            // menuBoxSettins. If box 0 is dropped, the file's box 1 is stored at position 0, and
            // CheckPositions sees it there.
            result.menuBoxSettins.push_back(ReadBox(box));
        } catch (const std::exception& e) {
            LogProblem(barLabel + ", box " + std::to_string(b) + name, std::string(e.what()) + "; the box is left out");
        }
    }
    for (std::size_t c = 0; containers && c < containers->size(); ++c) {
        try {
            result.menuBoxSpriteContainers.push_back(ReadSpriteContainer((*containers)[c]));
        } catch (const std::exception& e) {
            LogProblem(barLabel + ", sprite container " + std::to_string(c),
                       std::string(e.what()) + "; the container is left out");
        }
    }
    return result;
}

std::unique_ptr<MenuBoxSettingBase> MenuBoxBarDefinitions::ReadBox(const json& box) {
    if (!box.is_object()) {
        throw FormatException("not an object");
    }
    std::unique_ptr<MenuBoxSettingBase> setting;
    const json* items = Array(box, "items");
    const bool isRadioGroup = Flag(box, "isRadioGroup");
    // A list of items, even an empty one, makes the box a group, and so does either flag without a
    // list. The box's own itemCode, selectedResourceName and isToggleButton are then not read.
    if (items || isRadioGroup || Flag(box, "isGroup")) {
        auto group = std::make_unique<MenuBoxGroupSetting>();
        group->isRadioGroup = isRadioGroup;
        for (std::size_t i = 0; items && i < items->size(); ++i) {
            try {
                group->menuBoxItemSettings.push_back(ReadItem((*items)[i]));
            } catch (const std::exception& e) {
                // One bad item gives up the whole box, since dropping the item alone would shift
                // the index of those after it. The prefix tells which one it was, as in "item 2,
                // not an object".
                throw FormatException("item " + std::to_string(i) + ", " + e.what());
            }
        }
        if (isRadioGroup && group->menuBoxItemSettings.empty()) {
            throw FieldError("items", "a radio group needs at least one item");
        }
        setting = std::move(group);
    } else {
        auto button = std::make_unique<MenuBoxButtonSetting>();
        button->selectedResourceName = Text(box, "selectedResourceName");
        button->itemCode = Code(box);
        button->itemCustomCode = CustomCode(box, button->itemCode);
        button->isToggleButton = Flag(box, "isToggleButton");
        setting = std::move(button);
    }
    setting->menuBoxName = Text(box, "menuBoxName");
    setting->normalResourceName = Text(box, "normalResourceName");
    return setting;
}

MenuBoxItemSetting MenuBoxBarDefinitions::ReadItem(const json& item) {
    if (!item.is_object()) {
        throw FormatException("not an object");
    }
    MenuBoxItemSetting setting;
    const std::string type = Text(item, "itemType");
    // A missing type is accepted like "Button" and leaves itemType at the setting's default.
    if (type == "RadioButton") {
        setting.itemType = MenuBoxItemType::RadioButton;
    } else if (!type.empty() && type != "Button") {
        throw FieldError("itemType", "Button or RadioButton expected, not \"" + type + "\"");
    }
    setting.normalResourceName = Text(item, "normalResourceName");
    setting.selectedResourceName = Text(item, "selectedResourceName");
    setting.itemCode = Code(item);
    setting.itemCustomCode = CustomCode(item, setting.itemCode);
    return setting;
}

std::unique_ptr<MenuBoxSpriteContainerBase> MenuBoxBarDefinitions::ReadSpriteContainer(const json& container) {
    if (!container.is_object()) {
        throw FormatException("not an object");
    }
    std::unique_ptr<MenuBoxSpriteContainerBase> result;
    // A resourceInfos list, even an empty one, selects the dictionary, and resourceNames is then
    // not looked at. A missing or null one selects the array.
    if (const json* infos = Array(container, "resourceInfos")) {
        auto dictionary = std::make_unique<MenuBoxSpriteDictionary>();
        for (const json& info : *infos) {
            if (!info.is_object() || !info.contains("key") || !info["key"].is_number_integer()) {
                throw FieldError("resourceInfos", "each entry needs an integer key");
            }
            dictionary->resoruceInfos.push_back({info["key"].get<int>(), Text(info, "resourceName")});
        }
        result = std::move(dictionary);
    } else {
        auto array = std::make_unique<MenuBoxSpriteArray>();
        // Array is asked first because reading a missing key with [] on a constant json is not
        // allowed. The conditional yields a copy, which the loop keeps alive until it ends.
        for (const json& name : Array(container, "resourceNames") ? container["resourceNames"] : json::array()) {
            if (!name.is_string()) {
                throw FieldError("resourceNames", "each entry must be a text");
            }
            array->resourceNames.push_back(name.get<std::string>());
        }
        result = std::move(array);
    }
    result->id = Text(container, "id");
    return result;
}

// Reports boxes that are missing from their fixed places but changes nothing, so the bar is used
// as it is. The cast tells a group from a button: a button at position 1 counts as missing, like
// an empty place.
void MenuBoxBarDefinitions::CheckPositions(const Bar& bar, std::size_t index) {
    const auto groupAt = [&bar](int position) -> const MenuBoxGroupSetting* {
        return position < static_cast<int>(bar.menuBoxSettins.size())
                   ? dynamic_cast<const MenuBoxGroupSetting*>(bar.menuBoxSettins[static_cast<std::size_t>(position)].get())
                   : nullptr;
    };
    const std::string barLabel = BarLabel(index, bar.name);
    if (!groupAt(kLayerGroupBox)) {
        LogProblem(barLabel + ", box " + std::to_string(kLayerGroupBox),
                   "missing: the layer group must be the bar's second box");
    }
    if (index == 0) {
        const auto* group = groupAt(kFirstBarGroupBox);
        if (!group || group->menuBoxItemSettings.size() < kFirstBarBox2MinItems) {
            LogProblem(barLabel + ", box " + std::to_string(kFirstBarGroupBox),
                       "missing: the first bar's third box must be a group of at least " +
                           std::to_string(kFirstBarBox2MinItems) + " items");
        }
    }
}

}  // namespace QUVO_Base

/*
 * Checks how the text of a menu file becomes bars of box settings, and what is logged when parts
 * of it are bad. Read takes the text and the number of bars wanted, and the bars that come back
 * always match that number here, with empty ones where nothing could be read. Errors are dropped
 * at the level of the box or bar and show up as log messages, while CheckCustomCode, tested on its
 * own, throws.
 */
#include "hazard_map_screen/MenuBoxBarDefinitions.h"

#include <gtest/gtest.h>

#include <string>

#include "hazard_map_screen/MenuBoxButtonSetting.h"
#include "hazard_map_screen/MenuBoxGroupSetting.h"
#include "hazard_map_screen/MenuBoxSpriteArray.h"
#include "platform/core/Exceptions.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using testsupport::LogCapture;

namespace {

// A bar whose box 1 is a radio group of three items, with the given box as box 2 and a second bar behind it.
std::string MenusWith(const std::string& box) {
    // The box text is pasted in as raw JSON, so a case can pass something that is not an object at
    // all. The fixed parts satisfy the positions the reader asks for, which leaves the pasted box
    // as the one source of complaints.
    return R"({"bars": [{"name": "flood", "boxes": [
        {"menuBoxName": "top", "normalResourceName": "menu/top.png", "itemCode": "GotoTop"},
        {"menuBoxName": "layers", "normalResourceName": "menu/flood.png", "isRadioGroup": true, "items": [
            {"itemType": "RadioButton", "itemCode": "ChangeAllHazardLayers", "itemCustomCode": "1"},
            {"itemType": "RadioButton", "itemCode": "ChangeAllHazardLayers", "itemCustomCode": "1,3"},
            {"itemType": "RadioButton", "itemCode": "ChangeAllHazardLayers", "itemCustomCode": "3"}]},
        )" + box + R"(]},
      {"name": "shelter", "boxes": [{"menuBoxName": "top", "itemCode": "GotoTop"},
        {"menuBoxName": "layers", "isGroup": true, "items": [{"itemCode": "ResetLocation"}]}]}]})";
}

// Holds variants that must be accepted: "photo" in lower case, a space after the comma of the
// coordinates, and a last item that names no itemType.
const std::string kGoodGroup = R"({"menuBoxName": "map", "isRadioGroup": true, "items": [
    {"itemType": "RadioButton", "itemCode": "ChangeMap", "itemCustomCode": "Chiriin"},
    {"itemType": "RadioButton", "itemCode": "ChangeMap", "itemCustomCode": "photo"},
    {"itemCode": "GotoLocation", "itemCustomCode": "139.8, 35.7"}]})";

}  // namespace

TEST(MenuBoxBarDefinitionsTest, ReadsBarsBoxesItemsAndSpriteContainers) {
    const auto bars = MenuBoxBarDefinitions::Read(
        R"({"bars": [{"name": "flood", "spriteContainers": [{"id": "selectFloodLayer", "resourceNames": ["menu/t1.png"]}],
            "boxes": [
              {"menuBoxName": "gps", "normalResourceName": "menu/gps.png", "selectedResourceName": "menu/gps_sel.png",
               "itemCode": "Gps", "isToggleButton": true},
              {"menuBoxName": "layers", "normalResourceName": "menu/flood.png", "isRadioGroup": true, "items": [
                {"itemType": "RadioButton", "normalResourceName": "menu/a.png", "selectedResourceName": "menu/a_sel.png",
                 "itemCode": "ChangeHazardLayerMultiTime", "itemCustomCode": "4,5,6"}]},
              )" + kGoodGroup + "]}]}",
        1);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(bars[0].menuBoxSettins.size(), 3u);
    // The class of the setting shows which kind was read: the entry without items became a button
    // setting, and the one with isRadioGroup and items a group setting.
    const auto* gps = dynamic_cast<const MenuBoxButtonSetting*>(bars[0].menuBoxSettins[0].get());
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->menuBoxName, "gps");
    EXPECT_EQ(gps->selectedResourceName, "menu/gps_sel.png");
    EXPECT_EQ(gps->itemCode, MenuItemCode::Gps);
    EXPECT_TRUE(gps->isToggleButton);
    const auto* layers = dynamic_cast<const MenuBoxGroupSetting*>(bars[0].menuBoxSettins[1].get());
    ASSERT_NE(layers, nullptr);
    EXPECT_TRUE(layers->isRadioGroup);
    ASSERT_EQ(layers->menuBoxItemSettings.size(), 1u);
    EXPECT_EQ(layers->menuBoxItemSettings[0].itemType, MenuBoxItemType::RadioButton);
    EXPECT_EQ(layers->menuBoxItemSettings[0].selectedResourceName, "menu/a_sel.png");
    EXPECT_EQ(layers->menuBoxItemSettings[0].itemCustomCode, "4,5,6");
    ASSERT_EQ(bars[0].menuBoxSpriteContainers.size(), 1u);
    EXPECT_EQ(bars[0].menuBoxSpriteContainers[0]->Id(), "selectFloodLayer");
    EXPECT_EQ(dynamic_cast<MenuBoxSpriteArray&>(*bars[0].menuBoxSpriteContainers[0]).resourceNames.size(), 1u);
}

TEST(MenuBoxBarDefinitionsTest, ABadBoxIsLeftOutWithAMessageNamingBarBoxAndField) {
    struct Case {
        std::string box;
        std::string message;
    };
    // Each message is a fragment to be found in the log. The values break one rule each: "200,35"
    // has a longitude out of range, "1,,2" an empty part in the list, " " counts as missing, and
    // "|1" has nothing before the bar sign. A bad item costs the whole box, so the itemType
    // "Toggle" in item 1 also drops the good item 0.
    const Case cases[] = {
        {R"({"menuBoxName": "x", "itemCode": "Teleport"})", "bar 0 (flood), box 2 (x): itemCode: unknown code"},
        {R"({"menuBoxName": "x", "itemCode": "ChangeMap", "itemCustomCode": "Satellite"})",
         "box 2 (x): itemCustomCode: Chiriin or Photo expected"},
        {R"({"menuBoxName": "x", "itemCode": "GotoLocation", "itemCustomCode": "139.8"})", "itemCustomCode: longitude"},
        {R"({"menuBoxName": "x", "itemCode": "GotoLocation", "itemCustomCode": "east,35"})", "itemCustomCode: longitude"},
        {R"({"menuBoxName": "x", "itemCode": "GotoLocation", "itemCustomCode": "200,35"})", "itemCustomCode: longitude"},
        {R"({"menuBoxName": "x", "itemCode": "AddHazardLayer", "itemCustomCode": "1,2"})", "one layer identifier"},
        {R"({"menuBoxName": "x", "itemCode": "RemovHazardLayer"})", "one layer identifier"},
        {R"({"menuBoxName": "x", "itemCode": "ChangeAreaHazardLayer", "itemCustomCode": "1,,2"})", "layer identifiers"},
        {R"({"menuBoxName": "x", "itemCode": "ChangeIconHazardLayer", "itemCustomCode": "3; DROP"})", "layer identifiers"},
        {R"({"menuBoxName": "x", "itemCode": "LaunchApp"})", "scheme name is missing"},
        {R"({"menuBoxName": "x", "itemCode": "ShowBrowser", "itemCustomCode": " "})", "page address is missing"},
        {R"({"menuBoxName": "x", "itemCode": "AllCustomCode", "itemCustomCode": "|1"})", "custom action's name"},
        {R"({"menuBoxName": "x", "isRadioGroup": true, "items": []})", "box 2 (x): items: a radio group needs"},
        {R"({"menuBoxName": "x", "isToggleButton": "yes"})", "isToggleButton: not true or false"},
        {R"({"menuBoxName": "x", "items": [{"itemCode": "Gps"}, {"itemType": "Toggle"}]})",
         "box 2 (x): item 1, itemType: Button or RadioButton expected"},
        {R"({"menuBoxName": "x", "items": [{"itemCode": "ChangeMap", "itemCustomCode": 3}]})",
         "item 0, itemCustomCode: not a text"},
        {R"("box")", "bar 0 (flood), box 2: not an object"},
    };
    for (const auto& test : cases) {
        // Without this, a message left by an earlier case could satisfy the check of this one. The
        // expected error is announced again after the clearing.
        LogCapture::Current().Clear();
        LogCapture::Current().ExpectError("menus.json: ");
        const auto bars = MenuBoxBarDefinitions::Read(MenusWith(test.box), 2);
        ASSERT_EQ(bars.size(), 2u);
        // The bad box is removed rather than replaced by a blank, which leaves top and layers. The
        // second bar keeps both of its boxes.
        EXPECT_EQ(bars[0].menuBoxSettins.size(), 2u) << test.box;
        EXPECT_EQ(bars[1].menuBoxSettins.size(), 2u) << test.box;
        EXPECT_TRUE(LogCapture::Current().Contains(test.message)) << test.box;
    }
}

TEST(MenuBoxBarDefinitionsTest, AnUnreadableBarIsEmptyAtItsPlaceAndMissingPositionsAreNamed) {
    LogCapture::Current().ExpectError("menus.json: ");
    const auto bars = MenuBoxBarDefinitions::Read(
        R"({"bars": [{"name": "flood", "boxes": {"top": 1}}, {"name": "shelter", "boxes": [{"itemCode": "GotoTop"},
            {"isGroup": true, "items": [{"itemCode": "ResetLocation"}]}]}]})",
        3);
    // Places are kept: the unreadable flood bar stays as an empty entry at 0, so shelter is still
    // at 1, and an empty bar is added at 2 to reach the three asked for.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_TRUE(bars[0].menuBoxSettins.empty());
    EXPECT_EQ(bars[1].menuBoxSettins.size(), 2u);
    EXPECT_TRUE(bars[2].menuBoxSettins.empty());
    EXPECT_TRUE(LogCapture::Current().Contains("menus.json: bar 0 (flood): boxes: not a list; the bar is left empty"));
    // The empty first bar is also reported for the positions it should fill, box 1 and box 2.
    // Shelter has a group as box 1 and draws no such message.
    EXPECT_TRUE(LogCapture::Current().Contains("menus.json: bar 0 (flood), box 1: missing: the layer group"));
    EXPECT_TRUE(LogCapture::Current().Contains("menus.json: bar 0 (flood), box 2: missing: the first bar's third box"));
    EXPECT_FALSE(LogCapture::Current().Contains("bar 1 (shelter), box 1"));
    EXPECT_TRUE(LogCapture::Current().Contains("menus.json: bar 2: missing: one bar per top-menu entry"));
}

TEST(MenuBoxBarDefinitionsTest, TextThatIsNoMenuFileGivesEmptyBars) {
    LogCapture::Current().ExpectError("menus.json: ");
    // The texts fail at different depths: nothing at all, an object cut short, a list at the top,
    // and a "bars" that is no list.
    for (const char* text : {"", "{", "[1, 2]", R"({"bars": 3})"}) {
        const auto bars = MenuBoxBarDefinitions::Read(text, 2);
        ASSERT_EQ(bars.size(), 2u) << text;
        EXPECT_TRUE(bars[0].menuBoxSettins.empty()) << text;
    }
}

TEST(MenuBoxBarDefinitionsTest, CustomCodesThatCodesDoNotReadAreAccepted) {
    // These codes take any custom text, so even one that looks like nonsense passes.
    for (const auto code : {MenuItemCode::None, MenuItemCode::Gps, MenuItemCode::GotoTop, MenuItemCode::DownloadCacheMap,
                            MenuItemCode::DeleteCacheMap, MenuItemCode::ResetLocation}) {
        EXPECT_NO_THROW(MenuBoxBarDefinitions::CheckCustomCode(code, "anything, at all")) << MenuItemCodeName(code);
    }
    EXPECT_NO_THROW(MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode::AllCustomCode, "selectFloodLayer|x"));
    // Letter case is ignored here, spaces around list parts are allowed and coordinates may be
    // negative. An empty layer list is refused with a FormatException.
    EXPECT_NO_THROW(MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode::ChangeMap, "PHOTO"));
    EXPECT_NO_THROW(MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode::ChangeAllHazardLayers, "1, 3"));
    EXPECT_NO_THROW(MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode::GotoLocation, "-0.5,51.5"));
    EXPECT_THROW(MenuBoxBarDefinitions::CheckCustomCode(MenuItemCode::ChangeAllHazardLayers, ""),
                 platform::FormatException);
}

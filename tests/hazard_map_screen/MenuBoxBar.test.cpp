/*
 * Drives a menu bar from its settings to its reports: settings are queued on the bar, Build turns
 * them into boxes and items, and presses or direct state changes then select among them. The
 * fixture records what the bar publishes, so each test can compare the visible pictures, the
 * remembered indices and the reported states. Radio groups keep a chosen item, plain groups do
 * not, and toggles flip a state of their own. Boxes and items are addressed by position, so the
 * order in which settings are queued matters to the expectations.
 */
#include "hazard_map_screen/MenuBoxBarController.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hazard_map_screen/MenuBoxButtonSetting.h"
#include "hazard_map_screen/MenuBoxFactory.h"
#include "hazard_map_screen/MenuBoxGroupSetting.h"
#include "hazard_map_screen/MenuBoxSpriteArray.h"
#include "hazard_map_screen/MenuTestPictures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using menutest::MenuTestPictures;
using platform::Ref;

namespace {

std::unique_ptr<MenuBoxButtonSetting> Button(const std::string& name, MenuItemCode code, std::string customCode = "",
                                             bool toggle = false) {
    // Both picture names come from the box name: "gps" gives menu/gps.png and, for the selected
    // state, menu/gps_sel.png. A new name therefore needs matching pictures in the test folder.
    auto setting = std::make_unique<MenuBoxButtonSetting>();
    setting->menuBoxName = name;
    setting->normalResourceName = "menu/" + name + ".png";
    setting->selectedResourceName = "menu/" + name + "_sel.png";
    setting->itemCode = code;
    setting->itemCustomCode = std::move(customCode);
    setting->isToggleButton = toggle;
    return setting;
}

MenuBoxItemSetting Item(const std::string& picture, MenuItemCode code, std::string customCode,
                        MenuBoxItemType type = MenuBoxItemType::RadioButton) {
    return {type, "menu/" + picture + ".png", "menu/" + picture + "_sel.png", code, std::move(customCode)};
}

std::unique_ptr<MenuBoxGroupSetting> Group(const std::string& name, bool radio, std::vector<MenuBoxItemSetting> items) {
    // Only the normal picture is set. A radio group shows the selected picture of its chosen item
    // instead of one of its own.
    auto setting = std::make_unique<MenuBoxGroupSetting>();
    setting->menuBoxName = name;
    setting->normalResourceName = "menu/" + name + ".png";
    setting->isRadioGroup = radio;
    setting->menuBoxItemSettings = std::move(items);
    return setting;
}

// A setting the factory does not know.
class OtherSetting : public MenuBoxSettingBase {};

class MenuBoxBarTest : public ::testing::Test {
  protected:
    MenuBoxBarTest() {
        // The pictures must be installed before a bar is built, because the expectations compare
        // its sprites with the ones loaded from there.
        MenuTestPictures::Install();
        auto& root = platform::RectTransform::Create(engine.scene(), "bar");
        bar = &root.sceneObject().AddComponent<MenuBoxBarController>();
        auto& layout = platform::RectTransform::Create(engine.scene(), "layout", &root);
        bar->layoutGroup = &layout.sceneObject().AddComponent<platform::HorizontalLayoutGroup>();
        auto& background = platform::RectTransform::Create(engine.scene(), "bg", &root);
        bar->bgImage = &background.sceneObject().AddComponent<platform::Image>();
        // Both subscriptions are made before any test builds the bar, so no report from building
        // or pressing is missed.
        bar->OnMenuBoxItemSelected.Subscribe([this](MenuBoxItemState state) { reports.push_back(state); });
        bar->OnMenuBoxsCreated.Subscribe([this] { boxesCreated.push_back(bar->menuBoxCtrls.size()); });
    }

    // The usual bar: a button, a radio group of three layer items, a plain group, a toggle.
    void BuildUsualBar() {
        // The tests rely on this order for their indices: 0 is top, 1 is flood, 2 is map and 3 is
        // gps.
        bar->menuBoxSettins.push_back(Button("top", MenuItemCode::GotoTop));
        bar->menuBoxSettins.push_back(Group("flood", true,
                                            {Item("a", MenuItemCode::ChangeAllHazardLayers, "1"),
                                             Item("b", MenuItemCode::ChangeAllHazardLayers, "1,3"),
                                             Item("c", MenuItemCode::ChangeAllHazardLayers, "")}));
        bar->menuBoxSettins.push_back(Group("map", false,
                                            {Item("a", MenuItemCode::ChangeMap, "Chiriin", MenuBoxItemType::Button),
                                             Item("b", MenuItemCode::ChangeMap, "Photo", MenuBoxItemType::Button)}));
        bar->menuBoxSettins.push_back(Button("gps", MenuItemCode::Gps, "", true));
        Build();
    }

    void Build() {
        // The build has to finish within the call, since no frame is run to carry it on. Result()
        // then rethrows a failure of the build. A failed ASSERT leaves only this helper, not the
        // test that called it.
        auto build = bar->CreateMenuBoxs(64.0f);
        ASSERT_TRUE(build.IsCompleted());
        build.Result();
    }

    // The checked access turns a wrong index into an exception instead of a read past the end.
    MenuBoxController& Box(int index) { return *bar->menuBoxCtrls.at(static_cast<std::size_t>(index)); }
    MenuBoxItemController& ItemOf(int box, int item) { return *Box(box).menuBoxItemCtrls.at(static_cast<std::size_t>(item)); }
    // Calls the button's click handler directly, so a press depends neither on where the button
    // lies nor on what covers it.
    static void Press(platform::Button& button) {
        platform::PointerEventData click;
        button.OnPointerClick(click);
    }
    // Returns the sprite pointer, so comparing it with Picture() asks for the same sprite object,
    // not merely for equal pixels.
    std::shared_ptr<platform::Sprite> Shown(int box) { return Box(box).menuButton->image()->sprite; }
    bool BackgroundShown() const { return bar->bgImage->sceneObject().activeSelf(); }

    platform::Engine engine;
    Ref<MenuBoxBarController> bar;
    std::vector<MenuBoxItemState> reports;
    // The number of boxes at each report that the bar built its boxes.
    std::vector<std::size_t> boxesCreated;
};

}  // namespace

TEST_F(MenuBoxBarTest, BuildsTheBoxesInOrderWithTheirNamesPicturesAndItems) {
    BuildUsualBar();
    ASSERT_EQ(bar->menuBoxCtrls.size(), 4u);
    // Building uses up the queued settings, which is why the second Build further down finds
    // nothing to do.
    EXPECT_TRUE(bar->menuBoxSettins.empty());
    EXPECT_EQ(bar->layoutGroup->transform().GetChild(1).sceneObject().name, "menuBox_flood");
    EXPECT_EQ(Box(1).menuBoxInfo.menuBoxType, MenuBoxType::RadioGroup);
    EXPECT_EQ(Box(2).menuBoxInfo.menuBoxType, MenuBoxType::ButtonGroup);
    EXPECT_EQ(Box(3).menuBoxInfo.menuBoxType, MenuBoxType::Toggle);
    EXPECT_EQ(Box(0).menuBoxInfo.menuBoxType, MenuBoxType::Button);
    EXPECT_EQ(Shown(1), MenuTestPictures::Picture("menu/flood.png"));
    // An item's object name is made of its code and its custom code. With an empty custom code the
    // last underscore is dropped too, as the next line shows.
    EXPECT_EQ(ItemOf(1, 1).sceneObject().name, "menuItem_ChangeAllHazardLayers_1,3");
    EXPECT_EQ(ItemOf(1, 2).sceneObject().name, "menuItem_ChangeAllHazardLayers");
    EXPECT_EQ(&ItemOf(1, 0).transform().parent()->sceneObject(), &Box(1).sceneObject());
    EXPECT_EQ(Box(1).menuButton->colors.pressedColor, MenuBoxFactory::pressedColor);
    EXPECT_EQ(Box(1).menuButton->colors.fadeDuration, 0.0f);
    // Items exist from the start but stay inactive until their group is unfolded.
    EXPECT_FALSE(ItemOf(1, 0).sceneObject().activeSelf());
    EXPECT_FALSE(BackgroundShown());
    // Here -1 stands for no selection yet.
    EXPECT_EQ(bar->GetMenuBoxSelectLastIdx(), -1);
    EXPECT_EQ(boxesCreated, std::vector<std::size_t>{4u});
    Build();
    EXPECT_EQ(boxesCreated.size(), 1u) << "a second build has no settings left and builds nothing";
}

TEST_F(MenuBoxBarTest, ARadioGroupUnfoldsAboveItsBoxAndShowsTheChosenItemsPicture) {
    BuildUsualBar();
    Press(*Box(1).menuButton);
    EXPECT_TRUE(Box(1).isShowItems());
    EXPECT_TRUE(BackgroundShown());
    // Items stack in steps of one box height above the box: item 0 lies at 1 x height, item 1 at 2
    // x height and item 2 at 3 x height.
    const float height = Box(1).rectTransform->rect().height;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ItemOf(1, i).sceneObject().activeSelf());
        EXPECT_EQ(ItemOf(1, i).transform().localPosition(), platform::Vector3(0, height * static_cast<float>(i + 1), 0));
    }
    // Unfolding a group is itself reported, with the code None. Listeners therefore get one report
    // for opening the group and a second for the choice.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].itemCode, MenuItemCode::None);

    Press(*ItemOf(1, 1).itemButton);
    EXPECT_FALSE(Box(1).isShowItems());
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(Shown(1), MenuTestPictures::Picture("menu/b_sel.png"));
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), 1);
    EXPECT_EQ(bar->GetMenuBoxSelectLastIdx(), 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].isToggleOn);
    EXPECT_EQ(reports[1].itemCode, MenuItemCode::ChangeAllHazardLayers);
    EXPECT_EQ(reports[1].customCode, "1,3");

    // Unfolded again, the chosen item stays out of the column and the others close up.
    Press(*Box(1).menuButton);
    EXPECT_FALSE(ItemOf(1, 1).sceneObject().activeSelf());
    // With item 1 hidden, item 0 keeps its place at 1 x height and item 2 moves down from 3 x
    // height to 2 x height, leaving no gap.
    EXPECT_EQ(ItemOf(1, 0).transform().localPosition().y, height);
    EXPECT_EQ(ItemOf(1, 2).transform().localPosition().y, 2 * height);
}

// In a canvas too low for the whole column (a wide window), the items go on in further columns towards the middle,
// all of them on the canvas and none over another.
TEST_F(MenuBoxBarTest, AGroupTooTallForItsCanvasUnfoldsInColumnsTowardsTheMiddle) {
    // The height of 200 is the limit that the column must not pass, and the later checks compare
    // against it.
    engine.screen().SetSize(400, 200);
    auto& canvasRect = platform::RectTransform::Create(engine.scene(), "canvas");
    canvasRect.sceneObject().AddComponent<platform::Canvas>();
    bar->transform().SetParent(&canvasRect, false);
    // The cast to a reference throws if the layout has no RectTransform, so the anchors are never
    // set through a null pointer.
    auto& layout = dynamic_cast<platform::RectTransform&>(bar->layoutGroup->transform());
    // Stretched along the lower edge with its pivot at the bottom, the layout puts the boxes at
    // the foot of the canvas and leaves the room above them for the items.
    layout.SetAnchorMin({0.0f, 0.0f});
    layout.SetAnchorMax({1.0f, 0.0f});
    layout.SetPivot({0.5f, 0.0f});
    layout.SetAnchoredPosition({0.0f, 0.0f});
    std::vector<MenuBoxItemSetting> items;
    for (const char* picture : {"a", "b", "c", "a", "b"}) {
        items.push_back(Item(picture, MenuItemCode::ShowBrowser, picture, MenuBoxItemType::Button));
    }
    bar->menuBoxSettins.push_back(Button("top", MenuItemCode::GotoTop));
    bar->menuBoxSettins.push_back(Group("map", false, std::move(items)));
    Build();
    // A frame runs between build and press, so that the layout can place the boxes before the
    // group unfolds from its box.
    engine.RunFrame(1.0 / 30);
    Press(*Box(1).menuButton);

    // As used here, corner 0 is the lower left, corner 1 the upper left and corner 2 the upper
    // right.
    const auto box = Box(1).rectTransform->GetWorldCorners();
    const float side = box[1].y - box[0].y;
    ASSERT_GT(side, 0.0f);
    // Six sides are the box plus its five items in one column. Unless they exceed 200, a single
    // column would fit and the test would prove nothing.
    ASSERT_GT(side * 6, 200.0f) << "the case needs a column taller than the canvas";
    std::vector<std::array<platform::Vector3, 4>> placed;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ItemOf(1, i).sceneObject().activeSelf());
        const auto corners = ItemOf(1, i).rectTransform->GetWorldCorners();
        EXPECT_LE(corners[1].y, 200.0f + 0.01f) << "item " << i << " above the canvas";
        EXPECT_GE(corners[0].y, box[1].y - 0.01f) << "item " << i << " below the box's top";
        for (const auto& other : placed) {
            // Two rectangles are apart if one lies wholly to the left, to the right, below or
            // above the other. The margin of 0.01 lets neighbours share an edge despite rounding.
            const bool apart = corners[2].x <= other[0].x + 0.01f || other[2].x <= corners[0].x + 0.01f ||
                               corners[1].y <= other[0].y + 0.01f || other[1].y <= corners[0].y + 0.01f;
            EXPECT_TRUE(apart) << "item " << i << " over another";
        }
        placed.push_back(corners);
    }
    // Box 1 is the second of two and so sits right of the middle. Further columns must go left,
    // which puts the last item left of the box.
    EXPECT_LT(ItemOf(1, 4).rectTransform->GetWorldCorners()[0].x, box[0].x) << "the box is right of the middle";
}

TEST_F(MenuBoxBarTest, AButtonReportsOffAToggleItsNewStateAndAPlainGroupRemembersNothing) {
    BuildUsualBar();
    Press(*Box(0).menuButton);
    Press(*Box(3).menuButton);
    EXPECT_EQ(Shown(3), MenuTestPictures::Picture("menu/gps_sel.png"));
    Press(*Box(3).menuButton);
    EXPECT_EQ(Shown(3), MenuTestPictures::Picture("menu/gps.png"));
    Press(*Box(2).menuButton);
    Press(*ItemOf(2, 1).itemButton);
    // The five reports are the top button, gps on, gps off, the unfolding of the map group and the
    // press on its second item.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_FALSE(reports[0].isToggleOn);
    EXPECT_EQ(reports[0].itemCode, MenuItemCode::GotoTop);
    EXPECT_TRUE(reports[1].isToggleOn);
    EXPECT_EQ(reports[1].itemCode, MenuItemCode::Gps);
    EXPECT_FALSE(reports[2].isToggleOn);
    EXPECT_EQ(reports[4].customCode, "Photo");
    // Unlike a radio group, a plain group keeps its own picture after a choice and its selected
    // index stays at -1.
    EXPECT_EQ(Shown(2), MenuTestPictures::Picture("menu/map.png"));
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(2), -1);
}

TEST_F(MenuBoxBarTest, ATapOnTheBackgroundOrAnotherGroupFoldsTheOpenGroup) {
    BuildUsualBar();
    Press(*Box(1).menuButton);
    // Opening the second group folds the first, but the background stays because one group is
    // still open.
    Press(*Box(2).menuButton);
    EXPECT_FALSE(Box(1).isShowItems());
    EXPECT_FALSE(ItemOf(1, 0).sceneObject().activeSelf());
    EXPECT_TRUE(Box(2).isShowItems());
    EXPECT_TRUE(BackgroundShown());

    platform::PointerEventData tap;
    // The fixture gives the background only an Image, so the trigger found here was added by the
    // bar itself.
    bar->bgImage->sceneObject().GetComponent<platform::EventTrigger>()->OnPointerClick(tap);
    EXPECT_FALSE(Box(2).isShowItems());
    EXPECT_FALSE(ItemOf(2, 0).sceneObject().activeSelf());
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(bar->currMenuBox, nullptr);
}

TEST_F(MenuBoxBarTest, StatesAndIndicesSelectWithoutAPress) {
    BuildUsualBar();
    // A toggle shows the state but reports nothing.
    bar->ChangeMenuBoxItemState({true, MenuItemCode::Gps, ""});
    EXPECT_TRUE(Box(3).isToggleOn());
    EXPECT_EQ(Shown(3), MenuTestPictures::Picture("menu/gps_sel.png"));
    EXPECT_TRUE(reports.empty());
    // The toggle was built with an empty custom code, so "other" does not match it.
    bar->ChangeMenuBoxItemState({true, MenuItemCode::Gps, "other"});
    // The values are the state, the box index and the item index. A toggle has no items, so only
    // the first two matter for it.
    bar->ChangeMenuBoxItemIndex({false, 3, 0});
    EXPECT_FALSE(Box(3).isToggleOn());
    EXPECT_TRUE(reports.empty());

    // Radio items are selected as if pressed, by code and by index; plain items are not matched by code.
    bar->ChangeMenuBoxItemState({true, MenuItemCode::ChangeAllHazardLayers, "1"});
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), 0);
    bar->ChangeMenuBoxItemState({true, MenuItemCode::ChangeMap, "Photo"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].customCode, "1");
    bar->ChangeMenuBoxItemIndex({true, 1, 2});
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), 2);
    EXPECT_EQ(Shown(1), MenuTestPictures::Picture("menu/c_sel.png"));
    ASSERT_EQ(reports.size(), 2u);

    // Out of range, for a box or an item, is ignored.
    bar->ChangeMenuBoxItemIndex({true, 1, 3});
    bar->ChangeMenuBoxItemIndex({true, 9, 0});
    bar->ChangeMenuBoxItemIndex({true, -1, 0});
    EXPECT_EQ(reports.size(), 2u);
    // A box that does not exist gives 0, whereas an existing box without a selection gives -1.
    // Callers cannot take 0 alone as proof of a chosen item.
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(9), 0);

    bar->ResetMenu();
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), -1);
    EXPECT_EQ(Shown(1), MenuTestPictures::Picture("menu/flood.png"));
    EXPECT_EQ(bar->GetMenuBoxSelectLastIdx(), -1);
}

TEST_F(MenuBoxBarTest, TwoRadioItemsWithOneCodeAreBothSelectedAndTheLaterStays) {
    bar->menuBoxSettins.push_back(Button("top", MenuItemCode::GotoTop));
    bar->menuBoxSettins.push_back(Group("flood", true,
                                        {Item("a", MenuItemCode::AddHazardLayer, "2"),
                                         Item("b", MenuItemCode::AddHazardLayer, "2")}));
    Build();
    bar->ChangeMenuBoxItemState({true, MenuItemCode::AddHazardLayer, "2"});
    // Matching does not stop at the first hit: items 0 and 1 are selected in turn, each with its
    // own report, and index 1 remains.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), 1);
}

TEST(MenuBoxElementInfoTest, CodesMatchWithExactCustomTextsAndAbsentEqualsEmpty) {
    // The custom code is left unset at first and has to compare equal to an empty text. Case
    // counts, so "photo" does not match "Photo".
    MenuBoxElementInfo info;
    info.itemCode = MenuItemCode::ChangeMap;
    EXPECT_TRUE(info.isCodeEqual(MenuItemCode::ChangeMap, ""));
    EXPECT_TRUE(info.isCodeEqual(MenuItemCode::ChangeMap, std::string()));
    EXPECT_FALSE(info.isCodeEqual(MenuItemCode::ChangeMap, "Photo"));
    EXPECT_FALSE(info.isCodeEqual(MenuItemCode::Gps, ""));
    info.itemCustomCode = "Photo";
    EXPECT_TRUE(info.isCodeEqual(MenuItemCode::ChangeMap, "Photo"));
    EXPECT_FALSE(info.isCodeEqual(MenuItemCode::ChangeMap, "photo"));
    EXPECT_FALSE(info.isCodeEqual(MenuItemCode::ChangeMap, ""));
}

TEST_F(MenuBoxBarTest, ABoxThatFailsIsLeftOutAndABarOfFailuresHasNoBoxes) {
    bar->menuBoxSettins.push_back(std::make_unique<OtherSetting>());
    // Build checks that the task succeeds, so an unknown setting costs only its own box and does
    // not fail the whole build.
    Build();
    EXPECT_TRUE(bar->menuBoxCtrls.empty());
    EXPECT_EQ(bar->layoutGroup->transform().childCount(), 0u);
    // With no boxes, resetting and selecting must pass quietly, without a report.
    bar->ResetMenu();
    bar->ChangeMenuBoxItemState({true, MenuItemCode::Gps, ""});
    bar->ChangeMenuBoxItemIndex({true, 0, 0});
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(0), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(boxesCreated.empty());
}

TEST_F(MenuBoxBarTest, ABarWithoutLayoutGroupFails) {
    bar->layoutGroup = nullptr;
    auto build = bar->CreateMenuBoxs(64.0f);
    ASSERT_TRUE(build.IsFaulted());
    // The inner catch checks the message and then throws again, because EXPECT_THROW passes only
    // if the exception leaves the block.
    EXPECT_THROW(
        {
            try {
                build.Result();
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "layoutGroup is null!!");
                throw;
            }
        },
        std::exception);
}

TEST_F(MenuBoxBarTest, ASpriteContainerGivesABoxItsPicture) {
    auto container = std::make_unique<MenuBoxSpriteArray>();
    container->id = "selectFloodLayer";
    container->resourceNames = {"menu/t1.png", "menu/t2.png"};
    bar->menuBoxSpriteContainers.push_back(std::move(container));
    BuildUsualBar();
    bar->ChangeMenuBoxItemIndex({true, 1, 0});
    // The last argument is an index from 0 into the container's names, so 1 picks t2.png. Setting
    // a picture this way also drops the radio selection made just before.
    bar->ChangeMenuBoxSprite(1, "selectFloodLayer", 1);
    EXPECT_EQ(Shown(1), MenuTestPictures::Picture("menu/t2.png"));
    EXPECT_EQ(bar->GetMenuBoxSelectItemIdx(1), -1);
    // These calls use an unknown container, a missing box and an index beyond the two pictures.
    // None may throw, and box 1 ends up without a picture instead of keeping t2.png.
    bar->ChangeMenuBoxSprite(1, "other", 0);
    bar->ChangeMenuBoxSprite(7, "selectFloodLayer", 0);
    bar->ChangeMenuBoxSprite(1, "selectFloodLayer", 5);
    EXPECT_EQ(Shown(1), nullptr);
}

TEST_F(MenuBoxBarTest, ABoxButtonWithoutAPictureGraphicIsLogged) {
    BuildUsualBar();
    // The expected error has to be announced before the press that logs it.
    testsupport::LogCapture::Current().ExpectError("menuButton.targetGraphicはImageではありません");
    auto& raw = platform::RectTransform::Create(engine.scene(), "raw").sceneObject().AddComponent<platform::RawImage>();
    Box(3).menuButton->targetGraphic = &raw;
    Press(*Box(3).menuButton);
    // The toggle changes its state even though its picture cannot be swapped.
    EXPECT_TRUE(Box(3).isToggleOn());
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("menuButton.targetGraphicはImageではありません"));
}

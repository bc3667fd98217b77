/*
 * Drives the overlay window over the AR and map views and checks which events it raises and what
 * it shows. The fixture subscribes to the window's events and writes each one down as text, such
 * as "AddHazardLayer:7", in the order of arrival. Tests then raise menu choices on the current
 * bar, or call the window directly, and compare that list with the state of the views. Because the
 * list keeps growing, a test that checks a later step on its own clears it first.
 */
#include "hazard_map_screen/OverARMapUIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazard_map_screen/MenuBoxController.h"
#include "hazard_map_screen/OverlayTestScene.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using overlaytest::OverlayTestScene;
using testsupport::LogCapture;

namespace {

// Tells a missing list from a filled one: no list gives "none", while the identifiers 1 and 3 give
// "1,3".
std::string Ids(const OverARMapUIWindow::HazardLayerIds& ids) {
    if (!ids) {
        return "none";
    }
    std::string text;
    for (const auto& id : *ids) {
        text += (text.empty() ? "" : ",") + std::to_string(id.value());
    }
    return text;
}

class OverARMapUIWindowTest : public ::testing::Test {
  protected:
    OverARMapUIWindowTest() {
        auto& o = *scene.overlay;
        Record(o.OnChangeWindowSplit, "ChangeWindowSplit", [](WindowSplitType t) { return std::to_string(int(t)); });
        Record(o.OnChangeTileMapType, "ChangeTileMapType", [](TileMapType t) { return std::to_string(int(t)); });
        Record(o.OnChangAllHazardLayers, "ChangAllHazardLayers", Ids);
        Record(o.OnChangAreaHazardLayers, "ChangAreaHazardLayers", Ids);
        Record(o.OnChangIconHazardLayers, "ChangIconHazardLayers", Ids);
        Record(o.OnAddHazardLayer, "AddHazardLayer", [](HazardLayerId id) { return std::to_string(id.value()); });
        Record(o.OnRemoveHazardLayer, "RemoveHazardLayer", [](HazardLayerId id) { return std::to_string(id.value()); });
        Record(o.OnChangeGpsEnable, "ChangeGpsEnable", [](bool on) { return std::string(on ? "on" : "off"); });
        Record(o.OnGotoLocation, "GotoLocation", [](platform::Vector2 v) {
            return platform::NumberText::Fixed(v.x, 3) + "," + platform::NumberText::Fixed(v.y, 3);
        });
        Record(o.OnLaunchApp, "LaunchApp", [](const std::string& s) { return s; });
        for (auto [event, name] : {std::pair{&o.OnGotoTopMenu, "GotoTopMenu"},
                                   {&o.OnResetLocation, "ResetLocation"},
                                   {&o.OnDeleteCacheMap, "DeleteCacheMap"},
                                   {&o.OnStartCacheMap, "StartCacheMap"},
                                   {&o.OnIconNameSelected, "IconNameSelected"}}) {
            event->Subscribe([this, name = std::string(name)] { raised.push_back(name); });
        }
    }

    template <class T, class Format>
    void Record(platform::Event<T>& event, std::string name, Format format) {
        // Name and format are captured by value, since the parameters of Record are gone when the
        // event is raised later.
        event.Subscribe([this, name, format](T value) { raised.push_back(name + ":" + format(value)); });
    }

    // What the current bar reports when one of its boxes or items is pressed.
    void Select(bool on, MenuItemCode code, std::string customCode = "") {
        // Raises the bar's event directly and presses no box, so the window is tested without the
        // boxes changing their own state. Whichever bar is current at the call is used.
        scene.ui->currentMenuBoxBarCtrl()->OnMenuBoxItemSelected.Raise({on, code, std::move(customCode)});
    }

    platform::Engine engine;
    OverlayTestScene scene{engine};
    std::vector<std::string> raised;
};

// The flag matters for some codes: switched off, AddHazardLayer raises the remove event, and the
// layer lists are passed on as none. RemovHazardLayer removes although its flag is on, and the
// space in " 8" is skipped. ChangeHazardLayerMultiTime passes on just the first of "4,5,6". An
// unknown action, None and a number outside the named codes raise nothing.
TEST_F(OverARMapUIWindowTest, EveryMenuCodeRaisesItsEventWithItsArguments) {
    struct Case {
        bool on;
        MenuItemCode code;
        std::string customCode;
        std::vector<std::string> raised;
    } const cases[] = {
        {true, MenuItemCode::Gps, "", {"ChangeGpsEnable:on"}},
        {false, MenuItemCode::Gps, "", {"ChangeGpsEnable:off"}},
        {true, MenuItemCode::LaunchApp, "quvoapp", {"LaunchApp:quvoapp"}},
        {false, MenuItemCode::GotoTop, "", {"GotoTopMenu"}},
        {true, MenuItemCode::GotoLocation, "139.8473, 35.7432", {"GotoLocation:139.847,35.743"}},
        {true, MenuItemCode::ChangeMap, "photo", {"ChangeTileMapType:1"}},
        {true, MenuItemCode::ChangeMap, "Chiriin", {"ChangeTileMapType:0"}},
        {true, MenuItemCode::ChangeAllHazardLayers, "1,3", {"ChangAllHazardLayers:1,3"}},
        {false, MenuItemCode::ChangeAllHazardLayers, "1,3", {"ChangAllHazardLayers:none"}},
        {true, MenuItemCode::DownloadCacheMap, "", {"StartCacheMap"}},
        {true, MenuItemCode::DeleteCacheMap, "", {"DeleteCacheMap"}},
        {true, MenuItemCode::AddHazardLayer, "7", {"AddHazardLayer:7"}},
        {false, MenuItemCode::AddHazardLayer, "7", {"RemoveHazardLayer:7"}},
        {true, MenuItemCode::RemovHazardLayer, " 8", {"RemoveHazardLayer:8"}},
        {true, MenuItemCode::ChangeAreaHazardLayer, "2", {"ChangAreaHazardLayers:2"}},
        {false, MenuItemCode::ChangeAreaHazardLayer, "2", {"ChangAreaHazardLayers:none"}},
        {true, MenuItemCode::ChangeIconHazardLayer, "5,6", {"ChangIconHazardLayers:5,6"}},
        {true, MenuItemCode::ChangeHazardLayerMultiTime, "4,5,6", {"ChangAllHazardLayers:4"}},
        {true, MenuItemCode::ResetLocation, "", {"ResetLocation"}},
        {true, MenuItemCode::AllCustomCode, "other|x", {}},
        {true, MenuItemCode::None, "1", {}},
        {true, static_cast<MenuItemCode>(99), "1", {}},
    };
    for (const auto& c : cases) {
        // Emptied for every case, so that the comparison also catches an event raised in addition
        // to the expected one.
        raised.clear();
        Select(c.on, c.code, c.customCode);
        EXPECT_EQ(raised, c.raised) << MenuItemCodeName(c.code) << " " << c.customCode;
    }
    EXPECT_TRUE(LogCapture::Current().Contains("Select MenuBox:ChangeMap:photo:True"));
    EXPECT_TRUE(LogCapture::Current().Contains("Select MenuBox:AddHazardLayer:7:False"));
}

// A bad custom code is logged and its FormatException then travels through Raise back to the
// caller. The event itself is not raised, so subscribers do not see a half-read value.
TEST_F(OverARMapUIWindowTest, MalformedCodesAreLoggedAndPassedOnWhileAnEventWithoutSubscribersReadsNothing) {
    struct Case {
        MenuItemCode code;
        const char* customCode;
    } const cases[] = {
        {MenuItemCode::GotoLocation, "139.8"},     {MenuItemCode::GotoLocation, "east,36"},
        {MenuItemCode::ChangeMap, "Satellite"},    {MenuItemCode::ChangeAllHazardLayers, "1,x"},
        {MenuItemCode::ChangeIconHazardLayer, ""}, {MenuItemCode::AddHazardLayer, "99999999999"},
    };
    LogCapture::Current().ExpectError("OnMenuBoxItemSelected:");
    for (const auto& c : cases) {
        EXPECT_THROW(Select(true, c.code, c.customCode), platform::FormatException) << c.customCode;
    }
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(LogCapture::Current().Contains("OnMenuBoxItemSelected:Chiriin or Photo expected, not \"Satellite\""));

    // With the last subscriber gone the custom code is not read at all, which is why the same
    // "Satellite" no longer throws.
    scene.overlay->OnChangeTileMapType.Clear();
    EXPECT_NO_THROW(Select(true, MenuItemCode::ChangeMap, "Satellite"));
}

TEST_F(OverARMapUIWindowTest, MenuItemsOpenTheBrowserTheFloodLayerListAndTheTimePanel) {
    auto& ui = *scene.ui;
    Select(true, MenuItemCode::ShowBrowser, "https://example.org/guide.html");
    EXPECT_TRUE(ui.localizeBrowserView->Visibility());
    EXPECT_EQ(ui.localizeBrowserView->url, "https://example.org/guide.html");

    Select(true, MenuItemCode::AllCustomCode, "selectFloodLayer|flood");
    EXPECT_TRUE(ui.selectFloodLayerView->Visibility());

    auto& timePanel = *scene.overlay->selectTimePanel;
    // The three codes go to the time panel, one for each time. Opening it already raises the
    // first, so the layers of 4 are shown before a toggle is touched.
    Select(true, MenuItemCode::ChangeHazardLayerMultiTime, "4,5,6");
    EXPECT_TRUE(timePanel.Visibility());
    EXPECT_EQ(timePanel.selectCodes, (std::vector<std::string>{"4", "5", "6"}));
    // The third toggle stands for the third code, so 6 is raised. The first toggle goes off with
    // it and adds no event of its own.
    scene.toggles[2]->SetIsOn(true);
    EXPECT_FALSE(scene.toggles[0]->isOn());
    EXPECT_EQ(raised, (std::vector<std::string>{"ChangAllHazardLayers:4", "ChangAllHazardLayers:6"}));

    // A layer chosen in the menu or in the flood layer list closes the time panel.
    Select(true, MenuItemCode::AddHazardLayer, "3");
    EXPECT_FALSE(timePanel.Visibility());
    timePanel.SetVisibility(true);
    raised.clear();
    // One layer picked in the list goes out as a full change of layers with a single identifier,
    // not as an added layer.
    ui.selectFloodLayerView->OnChangHazardLayer.Raise(HazardLayerId(12));
    EXPECT_FALSE(timePanel.Visibility());
    EXPECT_EQ(raised, (std::vector<std::string>{"ChangAllHazardLayers:12"}));
}

TEST_F(OverARMapUIWindowTest, OnlyTheCurrentBarsChoicesAreHeard) {
    scene.overlay->SetCurrentMenuBoxBar(1);
    EXPECT_FALSE(scene.Active(scene.Bar(0)));
    EXPECT_TRUE(scene.Active(scene.Bar(1)));
    // Bar 0 can still raise its event while hidden, but the window no longer listens to it after
    // the change to bar 1.
    scene.Bar(0).OnMenuBoxItemSelected.Raise({true, MenuItemCode::GotoTop, ""});
    EXPECT_TRUE(raised.empty());
    scene.Bar(1).OnMenuBoxItemSelected.Raise({true, MenuItemCode::GotoTop, ""});
    EXPECT_EQ(raised, std::vector<std::string>{"GotoTopMenu"});

    // An index without a bar hides them all and keeps the current one.
    scene.overlay->SetCurrentMenuBoxBar(5);
    EXPECT_FALSE(scene.Active(scene.Bar(1)));
    EXPECT_EQ(scene.ui->currentMenuBoxBarCtrl(), &scene.Bar(1));
}

TEST_F(OverARMapUIWindowTest, TheGpsSwitchShowsOnTheCurrentBarsToggle) {
    // In the test scene the first box of bar 0 is the GPS toggle, and the window has to find it by
    // its code.
    auto& toggle = *scene.Bar(0).menuBoxCtrls.at(0);
    scene.overlay->SetIsGpsOn(true);
    EXPECT_TRUE(scene.overlay->isGpsOn());
    EXPECT_TRUE(toggle.isToggleOn());
    scene.overlay->SetIsGpsOn(false);
    EXPECT_FALSE(toggle.isToggleOn());
    // Setting the switch from outside updates the toggle without raising ChangeGpsEnable, so the
    // caller does not get its own change back.
    EXPECT_TRUE(raised.empty());
}

TEST_F(OverARMapUIWindowTest, TheSplitButtonsAskForTheirModes) {
    for (auto* button : {&scene.overlay->btnARFull, &scene.overlay->btnMapFull, &scene.overlay->btnARSplit,
                         &scene.overlay->btnMapSplit}) {
        (*button)->onClick.Raise();
    }
    // The numbers are the values of WindowSplitType. Both split buttons ask for the same mode, 1;
    // they differ in the full view they are shown in.
    EXPECT_EQ(raised, (std::vector<std::string>{"ChangeWindowSplit:2", "ChangeWindowSplit:3", "ChangeWindowSplit:1",
                                                "ChangeWindowSplit:1"}));
}

TEST_F(OverARMapUIWindowTest, EachModeShowsItsButtonsAndPlacesThePanelAndTheLegend) {
    auto& o = *scene.overlay;
    const auto& legend = *o.hazardLegendCtrl->rectTransform();
    const auto& panel = dynamic_cast<const platform::RectTransform&>(o.iconNamePanel->transform());
    struct Case {
        WindowSplitType mode;
        bool mapFull, arFull, arSplit, mapSplit, arrow;
        float panelAnchor, legendAnchorMin;
    } const cases[] = {
        {WindowSplitType::Split_AR_Map, true, true, false, false, true, 0.4f, 0.3f},
        {WindowSplitType::Full_Map, false, false, false, true, false, 0.0f, 0.9f},
        {WindowSplitType::Full_AR, false, false, true, false, true, 0.0f, 0.9f},
    };
    for (const auto& c : cases) {
        // The modes are applied to one window in turn, so each must set all four buttons itself
        // and not rely on the state the mode before it left.
        o.ChangeSplitType(c.mode);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(scene.Active(*o.btnMapFull), c.mapFull) << mode;
        EXPECT_EQ(scene.Active(*o.btnARFull), c.arFull) << mode;
        EXPECT_EQ(scene.Active(*o.btnARSplit), c.arSplit) << mode;
        EXPECT_EQ(scene.Active(*o.btnMapSplit), c.mapSplit) << mode;
        EXPECT_EQ(o.iconNamePanel->isDistanseArrowVisible(), c.arrow) << mode;
        EXPECT_EQ(panel.anchorMin().y, c.panelAnchor) << mode;
        EXPECT_EQ(legend.anchorMin().y, c.legendAnchorMin) << mode;
    }
    // None hides the four buttons and puts the panel's anchor back to 0, as in the full views.
    o.ChangeSplitType(WindowSplitType::None);
    for (const auto* button : {&o.btnMapFull, &o.btnARFull, &o.btnARSplit, &o.btnMapSplit}) {
        EXPECT_FALSE(scene.Active(**button));
    }
    EXPECT_EQ(panel.anchorMin().y, 0.0f);
}

TEST_F(OverARMapUIWindowTest, TheLoadingIndicatorFadesInTurnsAndStopsUpright) {
    auto& o = *scene.overlay;
    auto& indicator = *o.imgDbLoading;
    o.SetIsDbLoading(true);
    EXPECT_TRUE(o.isDbLoading());
    EXPECT_EQ(indicator.color.a, 0.0f);
    // Two frames of 0.05 s make 0.1 s, in the middle of the fade, so alpha lies between 0 and
    // 0.75. Four more bring it to 0.3 s, where it has reached 0.75.
    engine.RunFrames(2, 0.05);
    EXPECT_GT(indicator.color.a, 0.0f);
    EXPECT_LT(indicator.color.a, 0.75f);
    engine.RunFrames(4, 0.05);
    EXPECT_EQ(indicator.color.a, 0.75f);
    EXPECT_EQ(indicator.color.r, 1.0f);
    // The indicator turns by 150 degrees a second: after 0.3 s it stands at 45 degrees.
    EXPECT_NEAR(indicator.transform().localEulerAngles().z, 150.0f * 0.3f, 0.01f);

    // Switched off during the fade, the indicator hides, stands upright and the fade no longer runs.
    o.SetIsDbLoading(true);
    engine.RunFrames(1, 0.1);
    o.SetIsDbLoading(false);
    EXPECT_FALSE(o.isDbLoading());
    EXPECT_EQ(indicator.transform().localRotation(), platform::Quaternion::Identity());
    // The value reached at the moment of switching off is kept, and five more frames must not move
    // it.
    const float alpha = indicator.color.a;
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(indicator.color.a, alpha);
    EXPECT_EQ(indicator.transform().localRotation(), platform::Quaternion::Identity());
}

TEST_F(OverARMapUIWindowTest, AnEmptyNameHidesTheFacilityPanelWhateverTheRest) {
    auto& o = *scene.overlay;
    auto& panel = *o.iconNamePanel;
    o.SetIconNamePanelInfo("Shelter A", 420, 30.0f, true);
    EXPECT_TRUE(scene.Active(panel));
    EXPECT_EQ(panel.txtName->text, "Shelter A");
    EXPECT_TRUE(panel.CanSelectable());
    panel.Selected();
    EXPECT_EQ(raised, std::vector<std::string>{"IconNameSelected"});

    // The other arguments are the same as before, so the empty name alone hides the panel. Zero
    // numbers with a name, as in the next call, still show it.
    o.SetIconNamePanelInfo("", 420, 30.0f, true);
    EXPECT_FALSE(scene.Active(panel));
    o.SetIconNamePanelInfo("Shelter B", 0, 0.0f, false);
    EXPECT_TRUE(scene.Active(panel));
    EXPECT_FALSE(panel.CanSelectable());
}

TEST_F(OverARMapUIWindowTest, ResetUIStatesClearsTheWindowAndHidesThePopUps) {
    auto& o = *scene.overlay;
    auto& ui = *scene.ui;
    o.SetCurrentPlace("Sample Town");
    o.SetIsDbLoading(true);
    o.SetIsGpsOn(true);
    o.selectTimePanel->SetVisibility(true);
    o.SetIconNamePanelInfo("Shelter A", 420, 30.0f, true);
    ui.ShowLocalizeBrowser("https://example.org/");
    ui.ShowRefugeInfoView("shelter.html", {"Shelter A", "Main Street 1"});
    EXPECT_EQ(ui.refugeInfoView->RefugeInfos.size(), 2u);
    ui.tileMapCacheDownloadView->SetVisibility(true);
    ui.selectFloodLayerView->SetVisibility(true);

    o.ResetUIStates();
    EXPECT_EQ(o.txtCurrentPlace->text, "");
    EXPECT_FALSE(o.isDbLoading());
    EXPECT_FALSE(o.isGpsOn());
    EXPECT_FALSE(scene.Bar(0).menuBoxCtrls.at(0)->isToggleOn());
    EXPECT_FALSE(o.selectTimePanel->Visibility());
    EXPECT_FALSE(scene.Active(*o.iconNamePanel));
    EXPECT_FALSE(ui.localizeBrowserView->Visibility());
    EXPECT_FALSE(ui.refugeInfoView->Visibility());
    EXPECT_FALSE(ui.tileMapCacheDownloadView->Visibility());
    EXPECT_FALSE(ui.selectFloodLayerView->Visibility());
    // The reset switches off GPS and the loading indicator and hides the views without raising one
    // of the recorded events.
    EXPECT_TRUE(raised.empty());
}

TEST_F(OverARMapUIWindowTest, TheSafeAreaContainerTakesTheInsetsMirrored) {
    // 40 px cut at the top, 20 px at the bottom, 10 px on the left of a 720 x 1280 screen.
    scene.overlay->SetOverlayCanvasSafeArea(platform::Rect(10.0f, 20.0f, 710.0f, 1220.0f));
    // The area starts at 10, 20 and ends at 720, 1240, which leaves 40 px at the top. Mirrored
    // means that this top inset sets the lower anchor, 40 / 1280 = 0.03125, and the bottom inset
    // the upper one, 1 - 20 / 1280 = 0.984375. In the same way the left inset shortens the right
    // side.
    const auto& area = *scene.ui->overlaySafeAreaTr;
    EXPECT_FLOAT_EQ(area.anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(area.anchorMin().y, 40.0f / 1280.0f);
    EXPECT_FLOAT_EQ(area.anchorMax().x, 1.0f - 10.0f / 720.0f);
    EXPECT_FLOAT_EQ(area.anchorMax().y, 1.0f - 20.0f / 1280.0f);
    // With both offsets at zero, the anchors alone decide the size of the container.
    EXPECT_EQ(area.offsetMin(), platform::Vector2(0.0f, 0.0f));
    EXPECT_EQ(area.offsetMax(), platform::Vector2(0.0f, 0.0f));
}

TEST(OverlayUIControllerTest, WithoutBarsTheMenuBarCannotBeBuilt) {
    platform::Engine engine;
    engine.screen().SetSize(720, 1280);
    auto& controller =
        platform::RectTransform::Create(engine.scene(), "ui").sceneObject().AddComponent<OverlayUIController>();
    auto build = controller.CreateMenuBoxBar(0.1f);
    // A failed task counts as completed, so this holds here too; the exception comes out when
    // Result is read.
    ASSERT_TRUE(build.IsCompleted());
    EXPECT_THROW(
        {
            try {
                build.Result();
            } catch (const platform::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "menuBoxBarCtrls:Size is zero !!");
                // Thrown again after the text is compared, since the surrounding EXPECT_THROW has
                // to see the exception.
                throw;
            }
        },
        platform::InvalidOperationException);
}

}  // namespace

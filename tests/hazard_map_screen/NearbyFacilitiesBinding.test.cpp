#include "hazard_map_screen/NearbyFacilitiesBinding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hazard_map_screen/ScreenTestScene.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using platform::Vector2;
using screentest::ScreenTestScene;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Text(const char* key) {
    const std::string text = PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key);
    EXPECT_FALSE(text.empty()) << key;
    return text;
}

// A started screen with the nearby list beside its overlay: five rows of a name and a place, the line that says
// where from, the note for none and the two buttons.
struct NearbyScreen {
    ScreenTestScene f;
    platform::Ref<NearbyFacilitiesBinding> binding;
    platform::Ref<NearbyFacilitiesPanel> panel;

    NearbyScreen() {
        // The map has no tile host in these tests and says so with a text the test tables lack.
        testsupport::LogCapture::Current().ExpectError("Txt_Map_Offline");
        platform::Scene& scene = f.engine.scene();
        auto text = [&](const char* name, platform::Transform& parent) -> platform::Text& {
            return scene.CreateObject(name, &parent).AddComponent<platform::Text>();
        };
        auto& list = scene.CreateObject("NearbyFacilitiesPanel");
        list.SetActive(false);
        panel = &list.AddComponent<NearbyFacilitiesPanel>();
        for (std::size_t i = 0; i < NearbyFacilities::kCount; ++i) {
            auto& row = scene.CreateObject("Row" + std::to_string(i), &list.transform());
            panel->rows.push_back({&row.AddComponent<platform::Button>(), &text("Name", row.transform()),
                                   &text("Where", row.transform())});
        }
        panel->txtFrom = &text("From", list.transform());
        panel->txtNone = &text("None", list.transform());
        panel->btnClose = &scene.CreateObject("CloseButton", &list.transform()).AddComponent<platform::Button>();
        // On the overlay, which is active exactly while the screen shows.
        binding = &f.overlay().sceneObject().AddComponent<NearbyFacilitiesBinding>();
        binding->hazardMapPresenter = f.presenter;
        binding->panel = panel;
        binding->btnOpen = &scene.CreateObject("NearbyButton").AddComponent<platform::Button>();
        f.container.InjectInto(*binding);
        f.Setup();
        f.Start();
        f.Frames(3);
    }

    void ShowLayers(std::vector<HazardLayerId> ids) {
        f.overlay().OnChangAllHazardLayers.Raise(std::move(ids));
        f.AwaitLayerUpdate();
    }
    void Open() {
        binding->btnOpen->onClick.Raise();
        ASSERT_TRUE(panel->IsOpen());
    }
    Rows Shown() const {
        Rows rows;
        for (const auto& row : panel->rows) {
            if (row.button->sceneObject().activeSelf()) rows.emplace_back(row.txtName->text, row.txtWhere->text);
        }
        return rows;
    }
    bool NoneShown() const { return panel->txtNone->sceneObject().activeSelf(); }
};

// From the map's centre to the facilities of layers 7 and 5; the single-precision positions hold a metre or so.
const Rows kFromTheCentre = {{"East hall", "181 m east"},
                             {"City hall", "271 m east"},
                             {"South-west gym", "286 m south-west"},
                             {"North shelter", "333 m north"},
                             {"West school", "360 m west"}};

}  // namespace

// Five named facilities of both icon layers, nearest first: the nameless one nearest of all, and the ones beyond
// the fifth, are left out. The close button and leaving the screen close the list.
TEST(NearbyFacilitiesBindingTest, TheListButtonOpensTheFiveNearestNamedFacilitiesOfTheShownLayers) {
    NearbyScreen s;
    s.ShowLayers({HazardLayerId(7), HazardLayerId(5)});
    s.Open();
    EXPECT_EQ(s.Shown(), kFromTheCentre);
    EXPECT_EQ(s.panel->txtFrom->text, Text("Nearby_FromCentre"));
    EXPECT_FALSE(s.NoneShown());
    s.panel->btnClose->onClick.Raise();
    EXPECT_FALSE(s.panel->IsOpen());

    // Leaving the screen closes the list; it does not come back with the screen.
    s.Open();
    s.f.presenter->EndScene();
    s.f.presenter->SetVisibility(false);
    EXPECT_FALSE(s.panel->IsOpen());
    s.f.Start();
    s.f.Frames(3);
    EXPECT_FALSE(s.panel->IsOpen());
}

// While positioning runs the list measures from the user's last fix, even when the map was dragged away from it;
// positioning off, from the map's centre again.
TEST(NearbyFacilitiesBindingTest, TheListMeasuresFromTheUsersPlaceWhilePositioningRunsElseFromTheMapsCentre) {
    NearbyScreen s;
    s.ShowLayers({HazardLayerId(7), HazardLayerId(5)});
    s.f.status().isGpsOn().SetValue(true);
    s.f.devices.location->status = platform::LocationServiceStatus::Running;
    s.f.devices.location->data.longitude = ScreenTestScene::kLon - 0.004;
    s.f.devices.location->data.latitude = ScreenTestScene::kLat + 0.001;
    // The first poll delivers the fix, the map follows it and the layers are rebuilt there.
    s.f.AwaitLayerUpdate();
    s.f.mapWindow->OnLocationChanged.Raise({ScreenTestScene::kLon, ScreenTestScene::kLat});
    s.Open();
    const Rows fromTheUser = s.Shown();
    ASSERT_FALSE(fromTheUser.empty());
    EXPECT_EQ(fromTheUser[0], (std::pair<std::string, std::string>{"West school", "111 m south"}));
    EXPECT_EQ(s.panel->txtFrom->text, Text("Nearby_FromUser"));

    s.f.status().isGpsOn().SetValue(false);
    s.Open();
    EXPECT_EQ(s.Shown(), kFromTheCentre);
    EXPECT_EQ(s.panel->txtFrom->text, Text("Nearby_FromCentre"));
}

// A row selects its facility as a tap on its icon does: the facility panel names it; the list goes. The open list's
// texts follow the language.
TEST(NearbyFacilitiesBindingTest, ChoosingARowSelectsItsFacilityAndTheOpenListFollowsTheLanguage) {
    NearbyScreen s;
    s.ShowLayers({HazardLayerId(7), HazardLayerId(5)});
    ASSERT_EQ(s.f.overlay().iconNamePanel->txtName->text, "East hall") << "the nearest is selected at first";
    s.Open();
    // The menu bar's pictures follow the language too; the test's tables have no Japanese ones.
    testsupport::LogCapture::Current().ExpectError("No asset at the address: Japanese/menu/");
    PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::Japanese);
    const std::string japanese = s.panel->rows[4].txtWhere->text;
    PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::English);
    EXPECT_EQ(japanese, "西へ360 m");

    s.panel->rows[4].button->onClick.Raise();
    EXPECT_FALSE(s.panel->IsOpen());
    const auto& selected = s.f.presenter->hzLyrPresenter()->selectedIcon();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->layerId.value(), 7);
    EXPECT_EQ(s.f.overlay().iconNamePanel->txtName->text, "West school");
}

// Far from every facility the selection stays, as it does through every rebuild, and the open list follows the
// rebuild: the loaded area holds none.
TEST(NearbyFacilitiesBindingTest, TheOpenListSaysSoWhenTheLoadedAreaHoldsNoFacility) {
    NearbyScreen s;
    s.ShowLayers({HazardLayerId(5)});
    s.Open();
    ASSERT_EQ(s.Shown().size(), 1u);
    s.f.overlay().OnGotoLocation.Raise({ScreenTestScene::kLon + 0.5f, ScreenTestScene::kLat});
    s.f.AwaitLayerUpdate();
    ASSERT_TRUE(s.panel->IsOpen());
    EXPECT_TRUE(s.Shown().empty());
    EXPECT_TRUE(s.NoneShown());
    EXPECT_EQ(s.f.overlay().iconNamePanel->txtName->text, "City hall");
}

/*
 * Tests two pieces of the map's interface on a real engine scene: the legend picture, and the
 * panel with an icon's name and distance. The legend tests load pictures through a fake web
 * service, so they must run frames before a picture can appear. The panel tests need no frames, as
 * its texts and selection events change within the call. Both fixtures build their object inactive
 * and switch it on only once its parts are connected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layer_presentation/HazardLegendController.h"
#include "layer_presentation/IconNamePanel.h"
#include "pelmolib/support/FakeWebRequests.h"
#include "pelmolib/support/TestPictures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/PointerEventData.h"

using namespace platform;
using namespace QUVO_Base;

namespace {

class LegendTest : public ::testing::Test {
  protected:
    LegendTest() {
        // Each rendered frame updates the fake service, which is how RunFrames lets a pending
        // request finish.
        engine.SetRenderCallback([this] { web->Update(); });
        web->bodies["file:///db/legend.png"] = artest::RedOverBluePng(300, 500);
        web->bodies["file:///db/wide.png"] = artest::RedOverBluePng(400, 100);
        RectTransform& rect = RectTransform::Create(engine.scene(), "legend");
        rect.sceneObject().SetActive(false);
        image = &rect.sceneObject().AddComponent<RawImage>();
        fitter = &rect.sceneObject().AddComponent<ProportionFitter>();
        legend = &rect.sceneObject().AddComponent<HazardLegendController>();
        // Must be set before the object is switched on, so that the controller is active only with
        // the fake in place.
        legend->webRequests = web;
        rect.sceneObject().SetActive(true);
    }

    Engine engine;
    std::shared_ptr<artest::FakeWebRequests> web = std::make_shared<artest::FakeWebRequests>();
    // Plain pointers to components on the scene object; the fixture does not delete them.
    RawImage* image;
    ProportionFitter* fitter;
    HazardLegendController* legend;
};

class NamePanelTest : public ::testing::Test {
  protected:
    NamePanelTest() {
        RectTransform& rect = RectTransform::Create(engine.scene(), "panel");
        rect.sceneObject().SetActive(false);
        panel = &rect.sceneObject().AddComponent<IconNamePanel>();
        panel->txtName = &RectTransform::Create(engine.scene(), "name", &rect).sceneObject().AddComponent<Text>();
        panel->txtDistance =
            &RectTransform::Create(engine.scene(), "distance", &rect).sceneObject().AddComponent<Text>();
        panel->btnInfo = &RectTransform::Create(engine.scene(), "info", &rect).sceneObject().AddComponent<Button>();
        rect.sceneObject().SetActive(true);
        // Counts the requests for the page, whichever control they come from.
        panel->OnSelected.Subscribe([this] { ++selected; });
    }

    Engine engine;
    IconNamePanel* panel;
    int selected = 0;
};

}  // namespace

TEST_F(LegendTest, ALegendShowsInItsProportionsAndANewPathReplacesIt) {
    EXPECT_FALSE(image->enabled());
    legend->LoadLegendImage("/db/legend.png");
    engine.RunFrames(2, 0.1);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 0.6f);

    legend->LoadLegendImage("/db/wide.png");
    // Checked before any frame runs: the old picture goes at once, so it is not left standing for
    // the new layer while the next one loads.
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_FALSE(image->enabled());
    engine.RunFrames(2, 0.1);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 4.0f);
}

TEST_F(LegendTest, AnEmptyPathClearsWithoutALoadAndAFailedLoadLeavesItCleared) {
    legend->LoadLegendImage("/db/legend.png");
    // Comes before any frame, while the first load is still pending. The single request counted
    // below belongs to the first path, and its picture must not show up after the clearing.
    legend->LoadLegendImage("");
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_EQ(web->requested.size(), 1u);

    // The fake has no body for this path, so the load fails.
    legend->LoadLegendImage("/db/missing.png");
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_FALSE(image->enabled());
}

// The camera view alone over a flood-depth layer hides the legend while the layer's legend is set, and hiding
// stops a load: the legend loads when it shows again.
TEST_F(LegendTest, AHiddenLegendLoadsItsPictureWhenItShowsAgain) {
    legend->sceneObject().SetActive(false);
    legend->LoadLegendImage("/db/legend.png");
    engine.RunFrames(2, 0.1);
    EXPECT_TRUE(web->requested.empty());
    legend->sceneObject().SetActive(true);
    engine.RunFrames(2, 0.1);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 0.6f);

    legend->LoadLegendImage("/db/wide.png");
    // Off and on again with no frame between, so the load is stopped before it can finish.
    legend->sceneObject().SetActive(false);
    legend->sceneObject().SetActive(true);
    engine.RunFrames(2, 0.1);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 4.0f) << "the stopped load starts again";
    const std::size_t requests = web->requested.size();
    legend->sceneObject().SetActive(false);
    legend->sceneObject().SetActive(true);
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(web->requested.size(), requests) << "a shown legend is not loaded again";
}

TEST_F(LegendTest, SetPositionYMovesOnlyTheVerticalPlacement) {
    auto& rect = *legend->rectTransform();
    rect.SetAnchorMin({0.2f, 0.1f});
    rect.SetAnchorMax({0.3f, 0.1f});
    rect.SetAnchoredPosition({15, 5});
    // The arguments are the anchored y, then the y of the lower and upper anchors. The x values
    // 15, 0.2 and 0.3 must survive.
    legend->SetPositionY(40, 0.5f, 0.75f);
    EXPECT_EQ(rect.anchorMin(), Vector2(0.2f, 0.5f));
    EXPECT_EQ(rect.anchorMax(), Vector2(0.3f, 0.75f));
    EXPECT_EQ(rect.anchoredPosition(), Vector2(15, 40));
}

TEST_F(NamePanelTest, DistancesAndArrowsFollowTheDirection) {
    struct Case {
        int distance;
        float direction;
        const char* text;
    };
    // Up covers the directions strictly between -45 and 45, and down those beyond 135 either way;
    // the limits themselves belong to the sides, so 45 gives right and 135.5 gives down. Up and
    // down arrows take a line of their own, above or below the distance, while left and right
    // stand before or after it. From 1000 m the text changes to kilometres with two decimals, so
    // 1234 becomes 1.23 km.
    const Case cases[] = {
        {999, 10, "↑\n999 m"},   {1000, 90, "1.00 km→"}, {2500, -90, "←2.50 km"}, {50, 180, "50 m\n↓"},
        {1234, 0, "↑\n1.23 km"}, {10, -10, "↑\n10 m"},   {10, 45, "10 m→"},       {10, -45, "←10 m"},
        {10, 135, "10 m→"},      {10, -135, "←10 m"},    {10, 135.5f, "10 m\n↓"}, {10, -179, "10 m\n↓"},
    };
    panel->SetIsDistanseArrowVisible(true);
    for (const auto& c : cases) {
        panel->SetDistance(c.distance, c.direction);
        EXPECT_EQ(panel->txtDistance->text, c.text) << c.distance << " at " << c.direction;
    }
    // No new distance is given: the panel rewrites the text from the last case, 10 m at -179, so
    // it has to remember both values.
    panel->SetIsDistanseArrowVisible(false);
    EXPECT_EQ(panel->txtDistance->text, "10 m");
    panel->SetIsDistanseArrowVisible(true);
    EXPECT_EQ(panel->txtDistance->text, "10 m\n↓");
}

TEST_F(NamePanelTest, TheNameAndTheInfoButtonAskForThePageOnlyWhenThereIsOne) {
    PointerEventData click;
    panel->SetCanSelectable(false);
    EXPECT_FALSE(panel->btnInfo->sceneObject().activeSelf());
    // While selection is off, neither a click on the name nor a direct call to Selected may raise
    // the event.
    panel->txtName->sceneObject().GetComponent<EventTrigger>()->OnPointerClick(click);
    panel->Selected();
    EXPECT_EQ(selected, 0);

    panel->SetCanSelectable(true);
    EXPECT_TRUE(panel->btnInfo->sceneObject().activeSelf());
    panel->txtName->sceneObject().GetComponent<EventTrigger>()->OnPointerClick(click);
    panel->btnInfo->onClick.Raise();
    // One from the name and one from the button, as the blocked attempts above added nothing.
    EXPECT_EQ(selected, 2);
    panel->SetIconName("Sample shelter");
    EXPECT_EQ(panel->txtName->text, "Sample shelter");
}

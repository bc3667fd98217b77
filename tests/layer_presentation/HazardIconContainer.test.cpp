/*
 * Exercises the container that draws point icons: thinning by zoom, highlighting and stacking,
 * picture loading, taps and the line towards the selected icon. Most tests add a layer and call
 * Deliver, then read the icons by name, "icon_category_item", in drawing order with the topmost
 * last. Tests that call UpdateCoordinates directly stay in the middle of the picture load, so that
 * a removal, destruction or new delivery can interrupt it.
 */
#include "layer_presentation/HazardIconContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "layer_presentation/support/IconContainerFixture.h"
#include "support/LogCapture.h"

using namespace platform;
using namespace QUVO_Base;
using Names = std::vector<std::string>;

namespace {

class IconContainerTest : public lptest::IconContainerFixture {
  protected:
    // A, B, C in list order: A-B 150 m, B-C 150 m, A-C 300 m.
    std::shared_ptr<HazardIconModel> Row() {
        return IconLayer(3, {Point(10, 0, 0), Point(11, 0, k150m), Point(12, 0, 2 * k150m)});
    }
    std::vector<std::pair<HazardLayerId, HazardLayerItemId>> taps_;
};

}  // namespace

TEST_F(IconContainerTest, IconsAreThinnedAtAndBelowTheThinningZoomWithARadiusThatDoublesPerLevel) {
    struct Case {
        int zoom;
        Names drawn;
    };
    // At 14 the radius lies between 150 m and 300 m: B falls to A, but C stays, since a dropped
    // icon no longer pushes others out and A is 300 m away. At 13 the doubled radius reaches C
    // too.
    const Case cases[] = {
        {15, {"icon_1_10", "icon_1_11", "icon_1_12"}},
        {14, {"icon_1_10", "icon_1_12"}},
        {13, {"icon_1_10"}},
    };
    container->AddLayer(Row());
    for (const auto& c : cases) {
        converter.zoomLevel = c.zoom;
        Deliver();
        Names drawn = DrawnIcons();
        // Sorted by name, because the drawing order depends on distance and is not the point here.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, c.drawn) << "zoom " << c.zoom;
    }
}

TEST_F(IconContainerTest, IsolatedPointsAreAllDrawnAndPointsOfUnknownCategoriesNone) {
    converter.zoomLevel = 10;
    container->AddLayer(
        IconLayer(3, {Point(1, 0, 0), Point(2, 0.1f, 0), Point(3, 0.2f, 0), Point(4, 0.3f, 0), Point(5, 0, 0.1f, 9)}));
    Deliver();
    EXPECT_EQ(DrawnIcons().size(), 4u);
    EXPECT_EQ(IconGroup().Find("icon_9_5"), nullptr);
}

TEST_F(IconContainerTest, TheSelectedFacilityIsDrawnHighlightedOnTopEvenWhenThinnedAway) {
    converter.zoomLevel = 14;
    container->AddLayer(Row());
    // Selecting before the first delivery must be remembered by the build. Item 11 is the middle
    // point that zoom 14 would drop, yet it is drawn, and last.
    container->SelectItem(HazardLayerId(3), HazardLayerItemId(11));
    Deliver();
    ASSERT_EQ(DrawnIcons().size(), 3u);
    EXPECT_EQ(DrawnIcons().back(), "icon_1_11");
    // The picture's width tells the two apart: 2 for the selected picture, 1 for the normal one.
    EXPECT_EQ(Icon("icon_1_11").IconTexture()->width(), 2);
    EXPECT_EQ(Icon("icon_1_10").IconTexture()->width(), 1);

    // No delivery follows, so the pictures and the stacking must change at once on the icons
    // already drawn.
    container->SelectItem(HazardLayerId(3), HazardLayerItemId(10));
    EXPECT_EQ(Icon("icon_1_11").IconTexture()->width(), 1);
    EXPECT_EQ(Icon("icon_1_10").IconTexture()->width(), 2);
    EXPECT_EQ(DrawnIcons().back(), "icon_1_10");
    container->ClearSelectItem();
    EXPECT_FALSE(container->isIconSelected());
    EXPECT_EQ(Icon("icon_1_10").IconTexture()->width(), 1);
}

TEST_F(IconContainerTest, NearerIconsAreDrawnOverFartherOnes) {
    converter.zoomLevel = 18;
    // Distance counts in both directions: 0.004 degrees south is farther than 0.002 north, so item
    // 3 is drawn first and item 2, at 0.0005, ends on top.
    container->AddLayer(IconLayer(3, {Point(1, 0, 0.002f), Point(2, 0, 0.0005f), Point(3, 0, -0.004f)}));
    Deliver();
    EXPECT_EQ(DrawnIcons(), (Names{"icon_1_3", "icon_1_1", "icon_1_2"}));
}

TEST_F(IconContainerTest, PicturesLoadOnceAndAMissingOneLeavesItsIconsWithoutAPicture) {
    container->AddLayer(IconLayer(3, {Point(1, 0, 0), Point(2, 0.1f, 0, 2)}));
    Deliver();
    // The second delivery must ask for nothing again, not even for the picture that failed to
    // load.
    Deliver();
    EXPECT_EQ(web->requested,
              (Names{"file:///icons/normal.png", "file:///icons/select.png", "file:///icons/missing.png"}));
    EXPECT_EQ(Icon("icon_2_2").IconTexture(), nullptr);
    EXPECT_NE(Icon("icon_1_1").IconTexture(), nullptr);
    EXPECT_EQ(Icon("icon_1_1").PickString(), "3/1");
    EXPECT_EQ(Icon("icon_1_1").transform().localScale(), Vector3::one());
}

TEST_F(IconContainerTest, TapsReportOtherTitledIconsOnly) {
    container->OnLayerItemSeleted.Subscribe(
        [this](HazardLayerId layer, HazardLayerItemId item) { taps_.emplace_back(layer, item); });
    container->AddLayer(IconLayer(3, {Point(1, 0, 0), Point(2, 0.1f, 0), Point(3, 0.2f, 0, 1, "")}));
    container->SelectItem(HazardLayerId(3), HazardLayerItemId(2));
    Deliver();
    // Of these taps only the first is reported: item 2 is already selected and item 3 has an empty
    // title.
    Icon("icon_1_1").SelectIcon();
    Icon("icon_1_2").SelectIcon();
    Icon("icon_1_3").SelectIcon();
    // A pick string is "layer/item". One without a slash and one whose item is not a number are
    // both ignored.
    container->IconSeleted(Icon("icon_1_1").sceneObject(), "31");
    container->IconSeleted(Icon("icon_1_1").sceneObject(), "3/x");
    ASSERT_EQ(taps_.size(), 1u);
    EXPECT_EQ(taps_[0].first.value(), 3);
    EXPECT_EQ(taps_[0].second.value(), 1);
}

TEST_F(IconContainerTest, ARefreshNamingOnlyOtherLayersRebuildsEveryIconLayer) {
    container->AddLayer(IconLayer(3, {Point(1, 0, 0)}));
    container->AddLayer(IconLayer(4, {Point(7, 0.1f, 0)}));
    // Layer 50 is not held here, and such a request is treated as one for every icon layer, so
    // both are drawn.
    Deliver(std::vector<HazardLayerId>{HazardLayerId(50)});
    EXPECT_EQ(DrawnIcons().size(), 2u);
    const SceneObject* first = &IconGroup().Find("icon_1_1")->sceneObject();

    Deliver(std::vector<HazardLayerId>{HazardLayerId(3)});
    // An equal address shows that the rebuild took its icon back from the pool instead of making a
    // new one.
    EXPECT_EQ(&IconGroup().Find("icon_1_1")->sceneObject(), first);
    container->RemoveLayer(HazardLayerId(3));
    EXPECT_EQ(DrawnIcons(), Names{"icon_1_7"});
    EXPECT_EQ(container->transform().Find("_poolContainer")->childCount(), 1u);
}

TEST_F(IconContainerTest, TheDirectionLineIsCappedAtItsLongestLengthAndFollowsTheSelection) {
    container->AddLayer(IconLayer(3, {Point(1, 0, 0.08f)}));
    container->UpdateDirectionToSelectedIcon({static_cast<float>(kLon), static_cast<float>(kLat) + 0.08f});
    Deliver();
    EXPECT_TRUE(line->line->enabled());
    EXPECT_TRUE(line->outLine->enabled());
    ASSERT_EQ(line->line->positions.size(), 2u);
    EXPECT_EQ(line->line->positions[0], Vector3::zero());
    // The target is 0.08 degrees north, almost 9 km away, so the line is cut to 500 while its
    // direction stays due north with x at 0.
    EXPECT_NEAR(line->line->positions[1].z, 500.0f, 0.01f);
    EXPECT_NEAR(line->line->positions[1].x, 0.0f, 0.01f);
    EXPECT_EQ(line->outLine->positions, line->line->positions);
    EXPECT_FLOAT_EQ(line->outLine->startWidth, 4);
    EXPECT_TRUE(line->line->loop);
    EXPECT_FALSE(line->line->useWorldSpace);

    container->ClearDirectionToSelectedIcon();
    EXPECT_FALSE(line->line->enabled());
    container->SetControlVisibility(false);
    EXPECT_FALSE(line->sceneObject().activeSelf());
    EXPECT_FALSE(IconGroup().sceneObject().activeSelf());
}

TEST_F(IconContainerTest, RemovalOrDestructionDuringThePictureLoadEndsTheBuildQuietly) {
    container->AddLayer(IconLayer(3, {Point(1, 0, 0)}));
    // No frame runs after this call, so the layer is removed while the build still waits for its
    // first picture.
    container->UpdateCoordinates(converter, std::nullopt);
    container->RemoveLayer(HazardLayerId(3));
    engine.RunFrames(6, 0.1);
    EXPECT_TRUE(DrawnIcons().empty());

    container->AddLayer(IconLayer(4, {Point(1, 0, 0)}));
    container->UpdateCoordinates(converter, std::nullopt);
    Scene::DestroyImmediate(container->sceneObject());
    engine.RunFrames(6, 0.1);
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages(LogLevel::Error).empty());
}

TEST_F(IconContainerTest, ADeliveryDuringThePictureLoadLeavesTheRestOfTheLoadToTheNextBuild) {
    container->AddLayer(IconLayer(3, {Point(1, 0, 0), Point(2, 0.1f, 0, 2)}));
    container->UpdateCoordinates(converter, std::nullopt);
    // Category 1's two pictures have come; category 2's is on its way when the next delivery stops the build.
    engine.RunFrames(2, 0.1);
    Deliver();
    Names drawn = DrawnIcons();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Names{"icon_1_1", "icon_2_2"}));
    // The missing picture appears twice because its first request was cut short and left no
    // result. The two pictures already loaded are not asked for again.
    EXPECT_EQ(web->requested, (Names{"file:///icons/normal.png", "file:///icons/select.png",
                                     "file:///icons/missing.png", "file:///icons/missing.png"}));
}

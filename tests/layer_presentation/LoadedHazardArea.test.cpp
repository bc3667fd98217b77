#include "layer_presentation/LoadedHazardArea.h"

#include <gtest/gtest.h>

#include "hazard_data/HazardLayerModelBuilder.h"

using namespace QUVO_Base;
using platform::Rect;
using platform::Vector2;

namespace {

constexpr float kLon = 139.8f, kLat = 35.7f;
const Rect kEverywhere = Rect::MinMaxRect(139.0f, 35.0f, 141.0f, 37.0f);

Rect ViewOf(float width, float height) { return Rect(kLon - width / 2, kLat - height / 2, width, height); }

// The layer as the map at zoom 13 loads it for the view, without an overlay.
LoadedHazardArea::Layer Loaded(Rect view, std::optional<Rect> coverage = kEverywhere) {
    return {HazardLayerModelBuilder::AreaQueryBox(view, 13.0f, 0), coverage, false};
}

float Area(const std::vector<Rect>& rects) {
    float area = 0;
    for (const auto& rect : rects) {
        area += rect.width * rect.height;
    }
    return area;
}

bool Veiled(const std::vector<Rect>& rects, Vector2 point) {
    for (const auto& rect : rects) {
        if (point.x >= rect.xMin() && point.x <= rect.xMax() && point.y >= rect.yMin() && point.y <= rect.yMax()) {
            return true;
        }
    }
    return false;
}

void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 2e-5f) << actual;
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 2e-5f) << actual;
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 2e-5f) << actual;
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 2e-5f) << actual;
}

}  // namespace

// A wide window reaches past the capped box on both sides: the veil is the two strips beside it, full height, and the
// hint asks to zoom in. A narrow one is loaded whole.
TEST(LoadedHazardAreaTest, TheVeilIsTheViewOutsideTheQueryBox) {
    const Rect wide = ViewOf(0.1f, 0.04f);
    const LoadedHazardArea wideArea({Loaded(wide)});
    const Rect box = HazardLayerModelBuilder::AreaQueryBox(wide, 13.0f, 0);
    ASSERT_FLOAT_EQ(box.width, HazardLayerModelBuilder::kAreaBoxMaxSide);
    const auto veil = wideArea.VeiledRects(wide);
    ASSERT_EQ(veil.size(), 2u);
    ExpectNear(veil[0], Rect::MinMaxRect(wide.xMin(), wide.yMin(), box.xMin(), wide.yMax()));
    ExpectNear(veil[1], Rect::MinMaxRect(box.xMax(), wide.yMin(), wide.xMax(), wide.yMax()));
    EXPECT_TRUE(wideArea.NeedsZoomIn(wide));

    const Rect narrow = ViewOf(0.03f, 0.05f);
    const LoadedHazardArea narrowArea({Loaded(narrow)});
    EXPECT_TRUE(narrowArea.VeiledRects(narrow).empty());
    EXPECT_FALSE(narrowArea.NeedsZoomIn(narrow));
    // Once dragged, the same loaded box leaves the newly shown side veiled.
    const Rect dragged(narrow.x + 0.01f, narrow.y, narrow.width, narrow.height);
    EXPECT_NEAR(Area(narrowArea.VeiledRects(dragged)), 0.01f * narrow.height, 2e-6f);
}

// Outside a layer's coverage its data are not loaded either; a second layer's loaded part lifts the veil there; a
// layer drawn from its overlay tiles shows its whole coverage; a layer without polygons covers nothing.
TEST(LoadedHazardAreaTest, CoverageOverlayAndSeveralLayers) {
    const Rect view = ViewOf(0.04f, 0.04f);
    const Rect westHalf = Rect::MinMaxRect(kLon - 1.0f, kLat - 1.0f, kLon, kLat + 1.0f);
    const LoadedHazardArea halfCovered({Loaded(view, westHalf)});
    const auto veil = halfCovered.VeiledRects(view);
    EXPECT_TRUE(Veiled(veil, {kLon + 0.01f, kLat}));
    EXPECT_FALSE(Veiled(veil, {kLon - 0.01f, kLat}));
    EXPECT_NEAR(Area(veil), view.width * view.height / 2, 2e-6f);
    EXPECT_TRUE(halfCovered.IsLoaded(0, {kLon - 0.01f, kLat}));
    EXPECT_FALSE(halfCovered.IsLoaded(0, {kLon + 0.01f, kLat}));

    const Rect wide = ViewOf(0.1f, 0.04f);
    EXPECT_EQ(LoadedHazardArea({Loaded(wide, westHalf), Loaded(wide)}).VeiledRects(wide).size(), 2u);
    const LoadedHazardArea tiles({{HazardLayerModelBuilder::AreaQueryBox(wide, 13.0f, 16), kEverywhere, true}});
    EXPECT_TRUE(tiles.VeiledRects(wide).empty());
    EXPECT_FALSE(tiles.NeedsZoomIn(wide));
    EXPECT_FALSE(tiles.IsLoaded(0, {kLon + 0.01f, kLat}));  // its polygons are only those at the centre

    const LoadedHazardArea empty({Loaded(view, std::nullopt)});
    const auto all = empty.VeiledRects(view);
    ASSERT_EQ(all.size(), 1u);
    ExpectNear(all[0], view);
    EXPECT_FALSE(empty.IsLoaded(0, {kLon, kLat}));
    EXPECT_TRUE(LoadedHazardArea({}).VeiledRects(view).empty());
}

#include "app/FloodDepthMeshes.h"

#include <gtest/gtest.h>

using QUVO_Base::FloodDepthMeshes;

// The flood-depth display scales the figure by the adult height and lifts it by half of it.
TEST(FloodDepthMeshesTest, TheFigureIsOneUnitTallCentredOnItsOriginAndAnAdultsWidth) {
    const auto figure = FloodDepthMeshes::HumanSilhouette();
    const platform::Bounds& bounds = figure->bounds();
    EXPECT_FLOAT_EQ(bounds.size().y, 1.0f);
    EXPECT_FLOAT_EQ(bounds.center.y, 0.0f);
    EXPECT_FLOAT_EQ(bounds.center.x, 0.0f);
    EXPECT_GT(bounds.size().x, 0.25f);
    EXPECT_LT(bounds.size().x, 0.45f);
    EXPECT_EQ(figure->triangles().size() % 3, 0u);
    for (const std::int32_t index : figure->triangles()) {
        EXPECT_LT(static_cast<std::size_t>(index), figure->vertexCount());
    }
}

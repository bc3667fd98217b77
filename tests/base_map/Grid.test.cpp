/*
 * Checks how a grid component turns its settings into line renderers and a flat plane mesh, and
 * when it builds them again. The fixture puts a mesh filter, a mesh renderer and the grid on one
 * scene object; a test changes the grid's public settings, runs an engine frame and reads the
 * result. A grid of size n has 2 * (n + 1) lines, so 8 gives 18. A parameterised part feeds in
 * NaN, infinite, zero and negative settings, both before the first build and after a sound one.
 */
#include "base_map/Grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

using platform::Vector3;
using QUVO_Base::Grid;

namespace {

class GridTest : public ::testing::Test {
  protected:
    // The order of these three members matters: the object comes from the engine's scene, and Add,
    // run as the grid's initialiser, already uses the object.
    platform::Engine engine;
    platform::SceneObject& object = engine.scene().CreateObject("grid");
    Grid& grid = Add();

    Grid& Add() {
        // A layer other than zero lets a test see that the lines take over the layer of their
        // grid.
        object.SetLayer(5);
        object.AddComponent<platform::MeshFilter>();
        object.AddComponent<platform::MeshRenderer>();
        return object.AddComponent<Grid>();
    }
    const platform::Mesh& Plane() const { return *object.GetComponent<platform::MeshFilter>()->mesh; }
    std::size_t ChildCount() const { return object.transform().childCount(); }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

// Lines come in pairs, one horizontal and one vertical, starting at the corner (0.5, 0.5). The
// eighteenth line is thus the ninth vertical one, at the left edge, x = -0.5. The lines sit at z =
// 0.1 while the plane stays at z = 0.
TEST_F(GridTest, DefaultsMakeNinePlusNineLinesATenthAboveAUnitSquare) {
    engine.RunFrame(0.1);
    const auto& lines = grid.lineRenderers();
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0]->sceneObject().name, "line_1");
    EXPECT_EQ(lines[17]->sceneObject().name, "line_18");
    EXPECT_EQ(lines[0]->sceneObject().layer(), 5);
    EXPECT_EQ(lines[0]->transform().parent(), &object.transform());
    EXPECT_FALSE(lines[0]->useWorldSpace);
    // First pair: the horizontal line at the top edge, then the vertical one at the right edge.
    ExpectNear(lines[0]->positions[0], {0.5f, 0.5f, 0.1f});
    ExpectNear(lines[0]->positions[1], {-0.5f, 0.5f, 0.1f});
    ExpectNear(lines[1]->positions[0], {0.5f, 0.5f, 0.1f});
    ExpectNear(lines[1]->positions[1], {0.5f, -0.5f, 0.1f});
    ExpectNear(lines[17]->positions[0], {-0.5f, 0.5f, 0.1f});
    ASSERT_EQ(Plane().vertexCount(), 4u);
    ExpectNear(Plane().vertices()[0], {-0.5f, 0.5f, 0});
    ExpectNear(Plane().vertices()[2], {0.5f, -0.5f, 0});
    // The two triangles share the diagonal from vertex 0 to vertex 2; the index order fixes which
    // side of the plane faces the viewer.
    EXPECT_EQ(Plane().triangles(), (std::vector<std::int32_t>{0, 2, 1, 0, 3, 2}));
}

TEST_F(GridTest, ZxFaceLiesFlatWithItsLinesAboveThePlane) {
    // On this face the plane spans x and z, so the line offset of 0.1 shows up in y instead of z.
    grid.face = Grid::Face::zx;
    engine.RunFrame(0.1);
    for (const auto& vertex : Plane().vertices()) {
        EXPECT_NEAR(vertex.y, 0.0f, 1e-6f);
    }
    for (const auto& line : grid.lineRenderers()) {
        EXPECT_NEAR(line->positions[0].y, 0.1f, 1e-6f);
        EXPECT_NEAR(line->positions[1].y, 0.1f, 1e-6f);
    }
}

TEST_F(GridTest, ChangingASettingRebuildsWithNamesFromLineOneAndClampsANegativeSize) {
    engine.RunFrame(0.1);
    // Keeps a copy of the handle, not a reference into the list, because the rebuild replaces the
    // list. A handle tests false once its component is destroyed.
    const auto first = grid.lineRenderers().front();
    grid.lineWidth = 2;
    grid.gridSize = -3;
    engine.RunFrame(0.1);
    EXPECT_FALSE(first) << "the lines of the previous build are destroyed";
    // The clamped value is written back into the public setting, so a reader of the field sees the
    // size in use.
    EXPECT_EQ(grid.gridSize, 0.000001f);
    const auto& lines = grid.lineRenderers();
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0]->sceneObject().name, "line_1");
    EXPECT_EQ(lines[0]->startWidth, 2.0f);
    EXPECT_EQ(lines[0]->endWidth, 2.0f);
    // 18 and not 36: the children of the previous build are gone within the same frame.
    EXPECT_EQ(ChildCount(), 18u);

    // A size of -4 becomes 1, which leaves 2 * (1 + 1) = 4 lines.
    grid.size = -4;
    engine.RunFrame(0.1);
    EXPECT_EQ(grid.size, 1);
    EXPECT_EQ(grid.lineRenderers().size(), 4u);
    engine.RunFrame(0.1);
    EXPECT_EQ(grid.lineRenderers()[0]->sceneObject().name, "line_1") << "no rebuild without a change";
}

// One bad pair of settings with the pair the grid must replace it by; the id becomes the name of
// the test case.
struct UnsoundSettings {
    const char* id;
    float gridSize;
    int size;
    float clampedGridSize;
    int clampedSize;
};

class GridClamp : public GridTest, public ::testing::WithParamInterface<UnsoundSettings> {
  protected:
    void ExpectClampedWithFiniteLines() {
        EXPECT_EQ(grid.gridSize, GetParam().clampedGridSize);
        EXPECT_EQ(grid.size, GetParam().clampedSize);
        // An assertion rather than an expectation, since front() below needs a list that is not
        // empty. A clamped size of 8 asks for 18 lines, one of 1 for 4.
        ASSERT_EQ(grid.lineRenderers().size(), 2u * (GetParam().clampedSize + 1));
        for (const auto& line : grid.lineRenderers()) {
            for (const auto& point : line->positions) {
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
                    << line->sceneObject().name;
            }
        }
        for (const auto& vertex : Plane().vertices()) {
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z));
        }
        // The handle stays true only if the next frame leaves the lines alone. A grid that
        // compared its clamped values with the rejected ones would rebuild here.
        const auto built = grid.lineRenderers().front();
        engine.RunFrame(0.1);
        EXPECT_TRUE(built) << "a clamped grid is not rebuilt in the next frame";
    }
};

TEST_P(GridClamp, AtStartAndAtRunTimeBecomeTheSmallestSoundValues) {
    grid.gridSize = GetParam().gridSize;
    grid.size = GetParam().size;
    engine.RunFrame(0.1);
    ExpectClampedWithFiniteLines();

    // A sound grid of 18 lines comes in between, so the second half tests a change on a running
    // grid and not a repeat of the first build.
    grid.gridSize = 1;
    grid.size = 8;
    engine.RunFrame(0.1);
    grid.gridSize = GetParam().gridSize;
    grid.size = GetParam().size;
    engine.RunFrame(0.1);
    ExpectClampedWithFiniteLines();
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Settings, GridClamp,
                         ::testing::Values(UnsoundSettings{"sizeZero", 1, 0, 1, 1},
                                           UnsoundSettings{"sizeNegative", 1, -3, 1, 1},
                                           UnsoundSettings{"gridSizeNaN", kNaN, 8, 0.000001f, 8},
                                           UnsoundSettings{"gridSizeInfinite", kInfinity, 8, 0.000001f, 8},
                                           UnsoundSettings{"gridSizeNegative", -2, 8, 0.000001f, 8},
                                           UnsoundSettings{"bothUnsound", kNaN, 0, 0.000001f, 1}),
                         [](const auto& info) { return std::string(info.param.id); });

// NaN differs from itself, so a plain comparison with the last built value would report a change
// in every frame. The handle taken after the first rebuild must survive the next frame.
TEST_F(GridTest, ANaNLineSettingDoesNotRebuildEveryFrame) {
    engine.RunFrame(0.1);
    grid.lineWidth = kNaN;
    grid.offsetLineHeight = kNaN;
    engine.RunFrame(0.1);
    const auto built = grid.lineRenderers().front();
    engine.RunFrame(0.1);
    EXPECT_TRUE(built);
}

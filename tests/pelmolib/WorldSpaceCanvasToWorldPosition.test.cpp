/*
 * Checks a marker that puts itself on a world-space canvas at the place where a 3D point appears
 * to another camera. The point is an object's position plus an offset. It is projected into the
 * target camera's viewport, and that viewport place is turned back into a world position through
 * the canvas camera. Points out of view are parked at viewport (-10, -10, 0), while a missing
 * object or empty viewport leaves the marker where it was.
 */
#include "pelmolib/WorldSpaceCanvasToWorldPosition.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"

using namespace platform;
using PelmoLib::Views::WorldSpaceCanvasToWorldPosition;

namespace {

// A 3D camera at the origin looking along z, and a world-space canvas drawn by an orthographic UI camera far away.
class WorldSpaceCanvasTest : public ::testing::Test {
  protected:
    WorldSpaceCanvasTest() {
        engine.screen().SetSize(400, 200);
        camera = &scene.CreateObject("camera").AddComponent<Camera>();
        SceneObject& uiCameraObject = scene.CreateObject("ui camera");
        // Far from the 3D camera, so a position computed with the wrong camera cannot match by
        // accident.
        uiCameraObject.transform().SetPosition({1000, 0, 0});
        uiCamera = &uiCameraObject.AddComponent<Camera>();
        uiCamera->orthographic = true;
        canvas = &RectTransform::Create(scene, "canvas").sceneObject().AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::WorldSpace;
        canvas->worldCamera = uiCamera;
        ground = &scene.CreateObject("ground");
        // One unit below the camera's axis, so an offset with y = 1 brings the point back onto it.
        ground->transform().SetPosition({0, -1, 0});
        marker = &scene.CreateObject("marker").AddComponent<WorldSpaceCanvasToWorldPosition>();
        marker->targetCanvas = canvas;
        marker->targetCamera = camera;
        marker->drawPositionObject = ground;
    }

    Vector3 UiPoint(Vector3 viewport) const { return uiCamera->ViewportToWorldPoint(viewport); }

    // Must be declared before scene, which is initialised from it. The raw pointers below refer to
    // objects living in that scene.
    Engine engine;
    Scene& scene = engine.scene();
    Camera* camera;
    Camera* uiCamera;
    Canvas* canvas;
    SceneObject* ground;
    WorldSpaceCanvasToWorldPosition* marker;
};

}  // namespace

TEST_F(WorldSpaceCanvasTest, AVisiblePointIsDrawnAtItsViewportPlaceOnTheCanvasCamera) {
    marker->offsetDrawPosition = {0, 1, 10};
    // (0, -1, 0) + (0, 1, 10) = (0, 0, 10), straight ahead of the camera.
    EXPECT_EQ(marker->DrawPosition(), Vector3(0, 0, 10));
    engine.RunFrame(0.1);
    const Vector3 expected = UiPoint(camera->WorldToViewportPoint({0, 0, 10}));
    EXPECT_EQ(marker->transform().position(), expected);
    EXPECT_FLOAT_EQ(camera->WorldToViewportPoint({0, 0, 10}).x, 0.5f);
}

TEST_F(WorldSpaceCanvasTest, PointsBehindOrFarOutsideAreParked) {
    // With the ground's position added, these lie behind the camera, far to the right and far
    // above.
    const Vector3 offsets[] = {{0, 1, -10}, {100, 1, 10}, {0, 200, 10}};
    for (const Vector3 offset : offsets) {
        // Moved away each time, so a marker parked by the previous round cannot pass for this one.
        marker->transform().SetPosition({1, 2, 3});
        marker->offsetDrawPosition = offset;
        marker->UpdatePosition();
        EXPECT_EQ(marker->transform().position(), UiPoint({-10, -10, 0})) << offset;
    }
    marker->offsetDrawPosition = {4, 1, 10};
    marker->UpdatePosition();
    EXPECT_NE(marker->transform().position(), UiPoint({-10, -10, 0}));
}

TEST_F(WorldSpaceCanvasTest, NothingMovesWithoutItsReferencesOrWithAnEmptyViewport) {
    marker->transform().SetPosition({1, 2, 3});
    marker->offsetDrawPosition = {0, 1, 10};
    // An empty viewport must neither move nor park the marker.
    camera->rect = Rect(0, 0, 0, 0);
    marker->UpdatePosition();
    EXPECT_EQ(marker->transform().position(), Vector3(1, 2, 3));
    camera->rect = Rect(0, 0, 1, 1);
    marker->drawPositionObject = nullptr;
    marker->UpdatePosition();
    EXPECT_EQ(marker->transform().position(), Vector3(1, 2, 3));
    // Without an object the offset is ignored as well.
    EXPECT_EQ(marker->DrawPosition(), Vector3::zero());

    // Parking needs only the canvas camera, so it works although the object is still null.
    marker->SetOutOfViewport();
    EXPECT_EQ(marker->transform().position(), UiPoint({-10, -10, 0}));
}

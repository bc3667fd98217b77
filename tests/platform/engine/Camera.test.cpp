/*
 * Checks how a camera relates world points, viewport fractions and screen pixels, and how cameras
 * are selected for drawing. Each conversion is tested in both directions and, for points in front,
 * against the projection and view matrices, so the three paths can't drift apart. The expected
 * values follow from the screen size, the camera's rect and either the field of view or the
 * orthographic size.
 */
#include "platform/engine/Camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << where;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << where;
}

// One point in three spaces. Viewport x and y are fractions of the camera's own rect, while screen
// x and y are pixels of the whole screen; in both, z is the distance in front of the camera, in
// world units. With the right-half rect, viewport x = 1 is therefore still pixel 800.
struct CameraCase {
    const char* id;
    bool orthographic;
    Rect rect;
    Vector3 position;
    Vector3 euler;
    Vector3 world;
    Vector3 viewport;
    Vector3 screen;
};

}  // namespace

// An 800 x 600 screen; perspective cameras have a 90 degree field of view, orthographic ones size 5.
TEST(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
    const CameraCase cases[] = {
        {"centre", false, {0, 0, 1, 1}, {0, 0, -10}, {}, {0, 0, 0}, {0.5f, 0.5f, 10}, {400, 300, 10}},
        {"right edge", false, {0, 0, 1, 1}, {0, 0, -10}, {}, {40.0f / 3.0f, 0, 0}, {1, 0.5f, 10}, {800, 300, 10}},
        // Behind the camera the picture is mirrored through the centre, as projections do.
        {"behind", false, {0, 0, 1, 1}, {0, 0, -10}, {}, {5, 5, -20}, {0.3125f, 0.25f, -10}, {250, 150, -10}},
        {"ortho top", true, {0, 0, 1, 1}, {0, 0, -10}, {}, {0, 5, 0}, {0.5f, 1, 10}, {400, 600, 10}},
        {"ortho corner", true, {0, 0, 1, 1}, {0, 0, -10}, {}, {-20.0f / 3.0f, -5, 5}, {0, 0, 15}, {0, 0, 15}},
        {"right half", true, {0.5f, 0, 0.5f, 1}, {0, 0, -10}, {}, {10.0f / 3.0f, 0, 0}, {1, 0.5f, 10}, {800, 300, 10}},
        {"turned", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {0.5f, 0.5f, 10}, {400, 300, 10}},
    };
    Engine engine;
    engine.screen().SetSize(800, 600);
    Camera& camera = engine.scene().CreateObject("camera").AddComponent<Camera>();
    camera.fieldOfView = 90.0f;

    // One camera serves all cases, so each pass sets every property that varies; one left out
    // would carry over from the case before.
    for (const auto& c : cases) {
        camera.orthographic = c.orthographic;
        camera.rect = c.rect;
        camera.transform().SetPosition(c.position);
        camera.transform().SetRotation(Quaternion::Euler(c.euler));
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport, std::string(c.id) + " to viewport");
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, std::string(c.id) + " to screen");
        ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world, std::string(c.id) + " from viewport");
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, std::string(c.id) + " from screen");
        if (c.viewport.z > 0) {
            // The drawing matrices put the point where the conversions do.
            const Vector4 clip =
                camera.projectionMatrix() * Vector4(camera.worldToCameraMatrix().MultiplyPoint3x4(c.world), 1);
            // Dividing by w gives -1 to 1, which is shifted to the 0 to 1 of the viewport. The z
            // is copied from the table because clip depth isn't a distance; only x and y are
            // compared.
            ExpectNear({(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, c.viewport.z}, c.viewport,
                       std::string(c.id) + " through the matrices");
        }
    }
}

// Ray origins lie on the near plane, not at the camera, so both z values include nearClipPlane.
// Perspective rays fan out, whereas orthographic ones are parallel and differ in origin: the lower
// left corner starts 20/3 left and 5 down.
TEST(CameraTest, RaysStartOnTheNearPlaneAndPixelRectIsClipped) {
    Engine engine;
    engine.screen().SetSize(800, 600);
    Camera& camera = engine.scene().CreateObject("camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});

    const Ray centre = camera.ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.origin, {0, 0, -10 + camera.nearClipPlane}, "perspective origin");
    ExpectNear(centre.direction, {0, 0, 1}, "perspective direction");
    camera.orthographic = true;
    const Ray corner = camera.ScreenPointToRay({0, 0, 0});
    ExpectNear(corner.origin, {-20.0f / 3.0f, -5, -10 + camera.nearClipPlane}, "orthographic origin");
    ExpectNear(corner.direction, {0, 0, 1}, "orthographic direction");

    // Unclipped, this covers x from 600 to 1000 and y from -300 to 300. Cut to the screen, 200 x
    // 300 pixels remain, and the aspect uses that clipped size. With a 100 x 100 target, x runs
    // from 75 to 125 and 25 pixels stay.
    camera.rect = {0.75f, -0.5f, 0.5f, 1};
    EXPECT_EQ(camera.pixelRect(), Rect(600, 0, 200, 300));
    EXPECT_FLOAT_EQ(camera.aspect(), 200.0f / 300.0f);
    camera.targetSize = Vector2(100, 100);
    EXPECT_EQ(camera.pixelWidth(), 25);
}

// Lower depth comes first whatever the creation order, so front at -1 precedes back at 2. A
// disabled component and an inactive object each keep a camera out.
TEST(CameraTest, AllCamerasAreTheActiveEnabledOnesByDepth) {
    Engine engine;
    Scene& scene = engine.scene();
    Camera& back = scene.CreateObject("back").AddComponent<Camera>();
    Camera& front = scene.CreateObject("front").AddComponent<Camera>();
    Camera& off = scene.CreateObject("off").AddComponent<Camera>();
    Camera& hidden = scene.CreateObject("hidden").AddComponent<Camera>();
    back.depth = 2;
    front.depth = -1;
    off.SetEnabled(false);
    hidden.sceneObject().SetActive(false);
    EXPECT_EQ(Camera::AllCameras(scene), (std::vector<Camera*>{&front, &back}));

    // Culls answers true for a layer whose bit is set in the mask, so true means included. Layer
    // 32 has no bit, and shifting a 32-bit value that far is undefined in C++, so it has to be
    // ruled out before the shift.
    back.cullingMask = 1u << 5;
    EXPECT_TRUE(back.Culls(5));
    EXPECT_FALSE(back.Culls(0));
    EXPECT_FALSE(back.Culls(32));
}

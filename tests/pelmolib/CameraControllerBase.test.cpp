/*
 * Exercises the shared base of the camera controllers: its need for a camera, the rectangle in
 * which it accepts the pointer, and the blocking of the pointer by UI elements. The fixture
 * supplies an engine with a screen of 1000 by 500 pixels and a camera, Controller adds a started
 * controller, and AddPicture puts one UI element in the lower left corner. The tests then ask the
 * controller directly about points in pixels, without sending input events.
 */
#include "pelmolib/CameraControllerBase.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/LogCapture.h"

using namespace platform;
using PelmoLib::Views::CameraControllerBase;

namespace {

// Makes two inherited members public so that the tests can call them.
class ProbeController : public CameraControllerBase {
  public:
    using CameraControllerBase::IsCursorOnUIElement;
    using CameraControllerBase::IsInViewPort;
};

class CameraControllerBaseTest : public ::testing::Test {
  protected:
    CameraControllerBaseTest() {
        engine.screen().SetSize(1000, 500);
        camera = &engine.scene().CreateObject("Camera").AddComponent<Camera>();
        camera->rect = Rect(0, 0, 1, 1);
    }

    // The camera is set while the object is inactive, because the component looks for it on
    // starting up; added to an active object without one, it stops with an error, as the first
    // test shows.
    ProbeController& Controller() {
        auto& object = engine.scene().CreateObject("Controller");
        object.SetActive(false);
        auto& controller = object.AddComponent<ProbeController>();
        controller.targetCamera = camera;
        object.SetActive(true);
        return controller;
    }

    // A picture on an overlay canvas, 100 pixels square at the lower left, on a render layer.
    void AddPicture(int layer) {
        // The event system is created here, so before this call a scene has none, which one test
        // relies on.
        engine.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
        RectTransform& canvas = RectTransform::Create(engine.scene(), "Canvas");
        canvas.sceneObject().AddComponent<Canvas>();
        RectTransform& box = RectTransform::Create(engine.scene(), "Picture", &canvas);
        // With both anchors and the pivot at zero, the size delta is the whole size, and the box
        // covers pixels 0 to 100 both ways.
        box.SetAnchorMin(Vector2::zero());
        box.SetAnchorMax(Vector2::zero());
        box.SetPivot(Vector2::zero());
        box.SetSizeDelta({100, 100});
        box.sceneObject().AddComponent<Image>();
        box.sceneObject().SetLayer(layer);
    }

    Engine engine;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(CameraControllerBaseTest, WithoutATargetCameraTheComponentStopsAtCreation) {
    // The error has to be announced before the line that causes it. The object is active, so the
    // component starts inside AddComponent.
    testsupport::LogCapture::Current().ExpectError("targetCamera is null ");
    engine.scene().CreateObject("Controller").AddComponent<ProbeController>();
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("targetCamera is null "));
}

TEST_F(CameraControllerBaseTest, TheControlRectDefaultsToTheCameraAndLimitsTheViewportTest) {
    camera->rect = Rect(0, 0, 0.5f, 1);
    ProbeController& controller = Controller();
    EXPECT_EQ(controller.controlCameraRect(), Rect(0, 0, 0.5f, 1));
    EXPECT_FALSE(controller.IsControlling());

    // The right half of the screen, x from 500 to 1000. The left edge belongs to it, while x =
    // 1000 and y = 500 are already outside, as the cases below show.
    controller.SetControlCameraRect(Rect(0.5f, 0, 0.5f, 1));
    struct Case {
        Vector2 point;
        bool inside;
    };
    for (const Case c : {Case{{400, 250}, false}, Case{{500, 250}, true}, Case{{999, 499}, true},
                         Case{{1000, 250}, false}, Case{{600, 500}, false}}) {
        EXPECT_EQ(controller.IsInViewPort(c.point, camera), c.inside) << c.point.ToString();
    }
    EXPECT_EQ(camera->rect, Rect(0, 0, 0.5f, 1));  // the camera keeps its own rectangle
    EXPECT_FALSE(controller.IsInViewPort({600, 250}, nullptr));

    camera->rect = Rect(0.25f, 0, 0.75f, 1);
    // An empty rectangle takes the override away. The controller then follows the camera's present
    // rectangle, not the one it had when the controller was made.
    controller.SetControlCameraRect(Rect());
    EXPECT_EQ(controller.controlCameraRect(), Rect(0.25f, 0, 0.75f, 1));
}

TEST_F(CameraControllerBaseTest, UiHitsBlockThePointerUnlessTheirLayerIsIgnored) {
    ProbeController& controller = Controller();
    EXPECT_FALSE(controller.IsCursorOnUIElement({50, 50}));  // no event system
    AddPicture(5);
    // The default mask ignores every layer: nothing blocks.
    EXPECT_FALSE(controller.IsCursorOnUIElement({50, 50}));
    // The mask has one bit per layer and names the layers to ignore. The picture is on layer 5, so
    // ignoring only layer 6 lets it block, and ignoring layer 5 below does not.
    controller.ignoreEventSystemMask = 1u << 6;
    EXPECT_TRUE(controller.IsCursorOnUIElement({50, 50}));
    // Outside the picture's 100-pixel square, so there is nothing to hit.
    EXPECT_FALSE(controller.IsCursorOnUIElement({150, 150}));
    controller.ignoreEventSystemMask = 1u << 5;
    EXPECT_FALSE(controller.IsCursorOnUIElement({50, 50}));
}

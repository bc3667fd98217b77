/*
 * Checks how longitude and latitude become window positions, and how ARWindow behaves in a real
 * scene with its children. The converter keeps a square around the last location and measures
 * positions from its centre. In the window, a refresh can be requested by showing it, by
 * RefreshCoordinateRequest or by a registered observer; the requests share one flag, which the
 * next RunFrame clears as it hands the converter to the observers. Rotation, flood depth mode and
 * the control rectangle take effect within the call, while drags are queued input and need a
 * frame.
 */
#include "ar_view/ARWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "support/EnglishStrings.h"
#include "support/LogCapture.h"

using namespace platform;
using QUVO_Base::ARViewCoordinatesConverter;
using QUVO_Base::ARWindow;

namespace {

constexpr double kFrame = 1.0 / 30.0;

TEST(ARViewCoordinatesConverterTest, TheSquareIsCentredOnTheUserWithEastOnXAndNorthOnY) {
    ARViewCoordinatesConverter converter;
    Vector2 pos;
    converter.Convert(139.0, 35.0, pos);
    EXPECT_FALSE(std::isfinite(pos.x)) << "no square before the first location";

    converter.UpdateLocation({139.0f, 35.0f});
    // The size of the square in degrees, halved. A full side corresponds to 1000 units in the
    // positions below.
    const double halfX = static_cast<double>(0.011093311f) / 2;
    const double halfY = static_cast<double>(0.00901272f) / 2;
    // A tolerance of 1e-9 needs corners held in double, as a float at 139 moves in steps of about
    // 1.5e-5. tly is the smaller latitude and bry the larger one.
    EXPECT_NEAR(converter.tlx(), 139.0 - halfX, 1e-9);
    EXPECT_NEAR(converter.brx(), 139.0 + halfX, 1e-9);
    EXPECT_NEAR(converter.tly(), 35.0 - halfY, 1e-9);
    EXPECT_NEAR(converter.bry(), 35.0 + halfY, 1e-9);
    EXPECT_NEAR(converter.tlx(), 138.9944533, 1e-7);
    EXPECT_NEAR(converter.bry(), 35.0045064, 1e-7);
    EXPECT_FLOAT_EQ(converter.pivotPos().x, 500.0f);
    EXPECT_FLOAT_EQ(converter.pivotPos().y, -500.0f);
    EXPECT_EQ(converter.zoom(), 20);

    struct Case {
        double dLon, dLat;
        float x, y;
    };
    // Half a side to the west, -0.0055466555 degrees, is -500, the edge of the square. Two sides
    // to the east give 2000: positions outside the square are not clamped.
    for (const Case c : {Case{0, 0, 0, 0}, Case{0.011093311, 0, 1000, 0}, Case{0, 0.00901272, 0, 1000},
                         Case{-0.0055466555, -0.00450636, -500, -500}, Case{0.02218662, 0, 2000, 0}}) {
        converter.Convert(139.0 + c.dLon, 35.0 + c.dLat, pos);
        EXPECT_NEAR(pos.x, c.x, 0.02f) << c.dLon << "," << c.dLat;
        EXPECT_NEAR(pos.y, c.y, 0.02f) << c.dLon << "," << c.dLat;
    }
    // The rectangle is single precision: at 139 degrees a float's step is about 1.5e-5.
    const Rect rect = converter.rect();
    EXPECT_NEAR(rect.width, 0.011093311f, 2e-5f);
    // Floats are finer near 35, with a step of about 3.8e-6, so the height gets a tighter
    // tolerance than the width.
    EXPECT_NEAR(rect.height, 0.00901272f, 5e-6f);
    EXPECT_NEAR(rect.x, 138.9944533f, 2e-5f);
}

class CountingObserver : public QUVO_Base::ICoordinateConversionObserver {
  public:
    // Counts before it throws, so a delivery that fails is still included in deliveries.
    void UpdateCoordinates(const QUVO_Base::ICoordinateConverter& converter) override {
        ++deliveries;
        lastZoom = converter.zoom();
        if (fails) {
            throw std::runtime_error("observer failed");
        }
    }
    int deliveries = 0;
    int lastZoom = 0;
    bool fails = false;
};

// The window with its rig, its flood-depth parent, a grid, both containers and both controllers on a 300 x 200
// screen, shown.
class ARWindowTest : public ::testing::Test {
  protected:
    // The root stays inactive while the objects are wired, so the window becomes active with its
    // references in place. The drag and flood depth objects are handled the same way, one level
    // down.
    ARWindowTest() {
        testsupport::LoadEnglishStrings();
        engine.screen().SetSize(300, 200);
        SceneObject& root = scene.CreateObject("ARWindow");
        root.SetActive(false);
        rig = &scene.CreateObject("rig", &root.transform()).transform();
        camera = &scene.CreateObject("camera", rig).AddComponent<Camera>();
        floodParent = &scene.CreateObject("floodParent", &root.transform()).transform();
        SceneObject& gridObject = scene.CreateObject("grid", &root.transform());
        gridObject.AddComponent<MeshFilter>();
        gridObject.AddComponent<MeshRenderer>();
        window = &root.AddComponent<ARWindow>();
        window->grid = &gridObject.AddComponent<QUVO_Base::Grid>();
        window->hazardAreaContainer =
            &scene.CreateObject("areas", &root.transform()).AddComponent<QUVO_Base::HazardAreaContainer>();
        window->hazardIconContainer =
            &scene.CreateObject("icons", &root.transform()).AddComponent<QUVO_Base::HazardIconContainer>();
        SceneObject& dragObject = scene.CreateObject("drag", &root.transform());
        dragObject.SetActive(false);
        window->viewDragCtrl = &dragObject.AddComponent<QUVO_Base::ViewDragController>();
        window->viewDragCtrl->targetCamera = camera;
        window->viewDragCtrl->SetCanControl(true);
        dragObject.SetActive(true);
        floodObject = &scene.CreateObject("floodDepth", floodParent);
        floodObject->SetActive(false);
        window->floodDepthCtrl = &floodObject->AddComponent<QUVO_Base::FloodDepthController>();
        window->floodDepthCtrl->targetCamera = camera;
        water = &scene.CreateObject("water", floodParent);
        window->floodDepthCtrl->floodDepthWater = water;
        floodObject->SetActive(true);
        window->windowCamera = camera;
        window->gyroCameraTargetTrs = rig;
        window->gyroFloodingDepthTargetTrs = floodParent;
        root.SetActive(true);
        // Hiding first makes the next call a real change from hidden to shown.
        window->SetVisibility(false);
        window->SetVisibility(true);
        window->SetLocation({139.0f, 35.0f});
        // Uses up the refresh queued by showing the window, so a test starts with no request
        // pending.
        engine.RunFrame(kFrame);
    }

    // Must be declared before scene, which is bound to it. The pointers below refer to objects in
    // that scene and are set by the constructor.
    Engine engine;
    Scene& scene = engine.scene();
    Transform* rig;
    Camera* camera;
    Transform* floodParent;
    SceneObject* floodObject;
    SceneObject* water;
    ARWindow* window;
};

}  // namespace

TEST_F(ARWindowTest, RequestsInOneFrameDeliverOnceAfterTheFramesUpdatesInRegistrationOrder) {
    CountingObserver first;
    CountingObserver second;
    window->AddObserver(first);
    window->AddObserver(second);
    window->AddObserver(first);
    // This request and the observer's own one fall in the same frame and are merged into one
    // delivery.
    window->RefreshCoordinateRequest();
    first.OnRefreshRequest.Raise();
    engine.RunFrame(kFrame);
    EXPECT_EQ(first.deliveries, 1) << "added twice, delivered once";
    EXPECT_EQ(second.deliveries, 1);
    EXPECT_EQ(first.lastZoom, 20);
    engine.RunFrame(kFrame);
    EXPECT_EQ(first.deliveries, 1) << "no request, no delivery";

    // A failing observer ends that delivery; the flag is cleared already.
    first.fails = true;
    // The exception does not leave RunFrame but ends up in the log as an error, so it is announced
    // beforehand.
    testsupport::LogCapture::Current().ExpectError("observer failed");
    window->RefreshCoordinateRequest();
    engine.RunFrame(kFrame);
    EXPECT_EQ(first.deliveries, 2);
    // The second observer comes after the failing one in registration order and is not reached, so
    // its count stays at 1.
    EXPECT_EQ(second.deliveries, 1);
    EXPECT_FALSE(window->isRefreshCoordinateRequest());

    window->RemoveObserver(first);
    first.OnRefreshRequest.Raise();
    EXPECT_FALSE(window->isRefreshCoordinateRequest()) << "a removed observer's requests are not heard";
    // The observers are locals and are destroyed before the window, so they are taken off the list
    // first.
    window->RemoveObserver(second);
}

TEST_F(ARWindowTest, ShowingTheWindowQueuesARefresh) {
    CountingObserver observer;
    window->AddObserver(observer);
    window->SetVisibility(false);
    window->SetVisibility(true);
    // The flag is set within SetVisibility; the delivery waits for the frame.
    EXPECT_TRUE(window->isRefreshCoordinateRequest());
    engine.RunFrame(kFrame);
    EXPECT_EQ(observer.deliveries, 1);
    window->RemoveObserver(observer);
}

// With pitch 20, yaw 30 and roll 10, the flood depth parent takes just the 30 and so stays upright
// however the device is tilted.
TEST_F(ARWindowTest, TheRigTakesTheWholeRotationAndTheFloodDepthParentOnlyTheYaw) {
    window->UpdateGyro(Quaternion::Euler({20.0f, 30.0f, 10.0f}));
    const Vector3 rigAngles = rig->localEulerAngles();
    EXPECT_NEAR(rigAngles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(rigAngles.y, 30.0f, 1e-3f);
    EXPECT_NEAR(rigAngles.z, 10.0f, 1e-3f);
    const Vector3 floodAngles = floodParent->localEulerAngles();
    EXPECT_NEAR(floodAngles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(floodAngles.y, 30.0f, 1e-3f);
    EXPECT_NEAR(floodAngles.z, 0.0f, 1e-3f);
}

TEST_F(ARWindowTest, AHorizontalDragTurnsTheCameraAgainstItsDirection) {
    std::vector<Vector2> adds;
    // Declared after adds, so it is unsubscribed before the vector it writes to is destroyed.
    auto subscription = window->OnAddCameraRotation.SubscribeScoped([&](Vector2 add) { adds.push_back(add); });
    engine.input().QueueButton(0, true, {100, 100});
    // The press frame already reports a rotation, of zero, because the pointer has not moved yet;
    // that is the first of the two entries.
    engine.RunFrame(0.1);
    // 300 pixels right and 20 up over 0.1 s on a 300 x 200 screen: a drag step of (1, 0.1).
    engine.input().QueuePointerMove({400, 120});
    engine.RunFrame(0.1);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0], Vector2(0, 0));
    EXPECT_FLOAT_EQ(adds[1].x, 0.0f);
    // A drag of one screen width to the right gives -1 about y. The small upward part adds nothing
    // to x.
    EXPECT_FLOAT_EQ(adds[1].y, -1.0f);
}

TEST_F(ARWindowTest, FloodDepthModeSwapsTheLayersForTheFloodDepthDisplay) {
    window->SetFloodDepthAreaMode(true);
    EXPECT_FALSE(window->grid->sceneObject().activeSelf());
    EXPECT_FALSE(window->hazardAreaContainer->sceneObject().activeSelf());
    EXPECT_FALSE(window->hazardIconContainer->sceneObject().activeSelf());
    EXPECT_TRUE(window->floodDepthCtrl->Visibility());
    EXPECT_TRUE(window->floodDepthCtrl->CanControl());
    // Dragging passes from the view to the flood depth display, so the two do not respond to the
    // same drag.
    EXPECT_FALSE(window->viewDragCtrl->CanControl());
    // The water appears once there is depth information to show; switching the mode on is not what
    // this check relies on.
    window->SetFloodDepthInfo(QUVO_Base::FloodDepthInfo{"1 m", 1.0f});
    EXPECT_TRUE(water->activeSelf());

    window->SetFloodDepthAreaMode(false);
    EXPECT_TRUE(window->grid->sceneObject().activeSelf());
    EXPECT_TRUE(window->hazardAreaContainer->sceneObject().activeSelf());
    EXPECT_TRUE(window->hazardIconContainer->sceneObject().activeSelf());
    EXPECT_FALSE(window->floodDepthCtrl->Visibility());
    EXPECT_TRUE(window->viewDragCtrl->CanControl());
    EXPECT_FALSE(water->activeSelf()) << "hiding the display clears its information";

    // The mode is off here, yet the rectangle reaches both controllers, so the hidden one has it
    // when the mode is switched on again.
    window->SetControlCameraRect(Rect(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(window->floodDepthCtrl->controlCameraRect(), Rect(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(window->viewDragCtrl->controlCameraRect(), Rect(0.0f, 0.5f, 1.0f, 0.5f));
}

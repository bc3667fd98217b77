/*
 * Checks the map controller between the tile map and its users: limits, events, observers and the
 * marker, and then the window built on top of it. Writes of location and zoom raise their events
 * inside the call. Changes made by dragging, the operating state and the converter handed to
 * observers arrive while a frame runs. Most tests therefore act, run a frame and compare the
 * recorded events in order.
 */
#include "base_map/TileMapController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_map/MapViewFitter.h"
#include "base_map/MapWindow.h"
#include "platform/tilemap/MapFixture.h"

using namespace QUVO_Base;
using platform::Vector2;
using testsupport::MapFixture;

namespace {

constexpr float kMiddle = MapFixture::kSize / 2;

// Counts deliveries and ignores the converter; tests raise the inherited OnRefreshRequest to ask
// for one.
struct Recorder : ICoordinateConversionObserver {
    int deliveries = 0;
    void UpdateCoordinates(const ICoordinateConverter&) override { ++deliveries; }
};

// Holds a map already initialised, centred and drawn once, with its three events written as words
// into one list, so that a test can compare their order across event kinds.
class ControllerTest : public ::testing::Test {
  protected:
    MapFixture f;
    TileMapController& controller = f.mapObject->AddComponent<TileMapController>();
    std::vector<std::string> events;

    void SetUp() override {
        // The marker is a child of the map object, so its local position is measured on the map
        // itself.
        controller.locationIcon = &f.engine.scene().CreateObject("Marker", &f.mapObject->transform());
        controller.Initialize();
        // The provider has to be registered under its type before ChangeProviders can switch to
        // it.
        controller.AddMapsProvider(TileMapType::Chiriin, f.server.UrlTemplate());
        controller.ChangeProviders(TileMapType::Chiriin);
        controller.SetLocation({139.77f, 35.68f});
        controller.SetZoom(16);
        f.Frame();
        // Subscribes only after the first frame, so the events raised by the set-up itself stay
        // out of the list.
        controller.OnLocationChanged.Subscribe([&](Vector2) { events.push_back("location"); });
        controller.OnZoomChanged.Subscribe(
            [&](float zoom) { events.push_back("zoom " + std::to_string(int(zoom * 10))); });
        controller.OnOperationChanged.Subscribe([&](bool on) { events.push_back(on ? "operating" : "idle"); });
    }
};

}  // namespace

TEST_F(ControllerTest, SetsTheMapUp) {
    EXPECT_EQ(f.map->mapType(), "quvo.chiriin");
    EXPECT_EQ(f.control->dragThreshold, 20.0f);
    EXPECT_EQ(f.map->zoomRange().min, 8.0f);
    EXPECT_EQ(f.map->zoomRange().upperLimit, 20.0f);
    // The move range was left at its default, which has no extent, so the map's position is not
    // limited.
    EXPECT_FALSE(f.map->positionRange().has_value());
}

TEST_F(ControllerTest, OperationsAreReportedInTheAfterUpdateStepOfTheNextFrame) {
    // 60 pixels exceed the drag threshold of 20, so this counts as an operation.
    f.Drag({kMiddle, kMiddle}, {kMiddle + 60, kMiddle});
    EXPECT_EQ(events, (std::vector<std::string>{"location", "operating", "location", "idle"}));
    EXPECT_FALSE(controller.isOperation());

    // Less than the 20 pixel threshold is no drag: nothing to report.
    events.clear();
    f.Drag({kMiddle, kMiddle}, {kMiddle + 19, kMiddle});
    EXPECT_TRUE(events.empty());

    events.clear();
    // Button 1 zooms instead of moving the map: 50 pixels upwards raise the zoom from 16 to 16.5.
    f.engine.input().QueueButton(1, true, {kMiddle, kMiddle});
    f.Frame();
    EXPECT_TRUE(controller.isOperation());
    f.engine.input().QueuePointerMove({kMiddle, kMiddle + 50});
    f.Frame();
    f.engine.input().QueueButton(1, false, {kMiddle, kMiddle + 50});
    f.Frame();
    // Three frames ran and three pairs of a location and a state come out; the zoom event stands
    // before the pair that follows it.
    EXPECT_EQ(events, (std::vector<std::string>{"location", "operating", "zoom 165", "location", "operating",
                                                "location", "idle"}));
}

// The request for 21 is held to 20, so the value does not change, but the zoom event is raised all
// the same and at once. The frame afterwards adds a location and the idle state, though no pointer
// was used.
TEST_F(ControllerTest, ZoomInAtTheMaximumStillReportsTheZoom) {
    controller.SetZoom(20);
    f.Frame();
    events.clear();
    controller.SetZoom(21);
    EXPECT_EQ(controller.Zoom(), 20.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"zoom 200"}));
    f.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"zoom 200", "location", "idle"}));
}

TEST_F(ControllerTest, LocationWritesRaiseOnlyForANewCentre) {
    controller.SetLocation(controller.Location());
    EXPECT_TRUE(events.empty());
    controller.SetLocation({139.8f, 35.7f});
    EXPECT_EQ(events, (std::vector<std::string>{"location"}));

    // After a drag the centre lies between floats; its own float location written back moves nothing.
    f.Drag({kMiddle, kMiddle}, {kMiddle + 61, kMiddle + 37});
    const glm::dvec2 dragged = f.map->position();
    // The map keeps its centre in doubles and the controller gives it as floats. If both were
    // equal here, the write below could not tell a comparison in floats from one in doubles.
    ASSERT_NE(glm::dvec2(controller.Location().x, controller.Location().y), dragged) << "the fixture shows no fault";
    events.clear();
    controller.SetLocation(controller.Location());
    EXPECT_TRUE(events.empty());
    // Compared without tolerance: even a shift by the rounding of a float would count as moving
    // the map.
    EXPECT_EQ(f.map->position(), dragged);
}

TEST_F(ControllerTest, ObserversGetTheConverterAfterTheMapUpdateAndTheMarkerSitsInTheMiddle) {
    Recorder recorder;
    controller.AddObserver(recorder);
    recorder.OnRefreshRequest.Raise();
    // Two requests before one frame are answered by a single delivery, and the frame after that
    // brings none, since the request is used up.
    recorder.OnRefreshRequest.Raise();
    EXPECT_EQ(recorder.deliveries, 0);
    f.Frame();
    EXPECT_EQ(recorder.deliveries, 1);
    f.Frame();
    EXPECT_EQ(recorder.deliveries, 1);
    // The recorder is local and goes before the fixture's controller, so it is taken off the list
    // while it still exists.
    controller.RemoveObserver(recorder);

    const platform::Vector3 marker = controller.locationIcon->transform().localPosition();
    // Local x runs into the negative across the map, so its middle lies at minus half the size in
    // x and plus half in z.
    EXPECT_NEAR(marker.x, -kMiddle, 0.5f);
    EXPECT_NEAR(marker.z, kMiddle, 0.5f);
    const platform::Rect area = controller.MapDisplayArea();
    EXPECT_NEAR(area.center().x, 139.77f, 1e-4f);
    EXPECT_GT(area.width, 0.0f);
}

// A new window rectangle (the screen split changed) moves every place on the map, so the observers get the new
// converter without asking; the marker stays in the middle of the smaller map.
TEST_F(ControllerTest, AResizedMapHandsItsObserversTheNewConverter) {
    auto& fitter = f.mapObject->AddComponent<MapViewFitter>();
    fitter.mapCamera = f.camera;
    Recorder recorder;
    controller.AddObserver(recorder);
    f.Frame();
    EXPECT_EQ(recorder.deliveries, 1) << "the fitter takes the camera's size once";
    f.Frame();
    EXPECT_EQ(recorder.deliveries, 1);

    // Halving the camera's height halves the map, so the marker's z goes from half of the full
    // size to a quarter, while the observer is told without having asked.
    f.camera->rect = platform::Rect(0.0f, 0.0f, 1.0f, 0.5f);
    f.Frame();
    EXPECT_EQ(recorder.deliveries, 2);
    const platform::Vector3 marker = controller.locationIcon->transform().localPosition();
    EXPECT_NEAR(marker.z, kMiddle / 2, 0.5f);
    controller.RemoveObserver(recorder);
}

// The range is written as latitude, longitude, latitude, longitude. The first case has no height
// and the second no width, and either is enough to switch the limit off.
TEST(MapMoveRangeTest, AppliesOnlyWithAnExtentInBothDirections) {
    EXPECT_FALSE((MapMoveRange{35.0f, 139.0f, 35.0f, 140.0f}.canMove()));
    EXPECT_FALSE((MapMoveRange{35.0f, 139.0f, 36.0f, 139.0f}.canMove()));
    EXPECT_TRUE((MapMoveRange{35.0f, 139.0f, 36.0f, 140.0f}.canMove()));

    MapFixture f;
    auto& controller = f.mapObject->AddComponent<TileMapController>();
    controller.mapMoveRange = {35.0f, 139.0f, 36.0f, 140.0f};
    controller.Initialize();
    // Longitude 141 lies beyond the eastern limit of 140 and is brought back to it.
    controller.SetLocation({141.0f, 35.5f});
    EXPECT_FLOAT_EQ(controller.Location().x, 140.0f);
}

TEST(MapWindowTest, ZoomButtonsStepFromTheTruncatedZoom) {
    MapFixture f;
    auto& controller = f.mapObject->AddComponent<TileMapController>();
    auto& windowObject = f.engine.scene().CreateObject("MapWindow");
    // The window is kept inactive until it has its controller and the controller its marker, so it
    // does not start without them.
    windowObject.SetActive(false);
    auto& window = windowObject.AddComponent<MapWindow>();
    window.tileMapCtrl = &controller;
    controller.locationIcon = &f.engine.scene().CreateObject("Marker", &f.mapObject->transform());
    windowObject.SetActive(true);
    std::vector<float> zooms;
    window.OnZoomChanged.Subscribe([&](float zoom) { zooms.push_back(zoom); });

    window.SetZoom(12.7f);
    // The fraction is dropped before the step: 12.7 becomes 12, then 13 going in and 11 going out,
    // not 13.7 or 11.7.
    window.OnZoomInBtnClicked();
    EXPECT_EQ(window.Zoom(), 13.0f);
    window.SetZoom(12.7f);
    window.OnZoomOutBtnClicked();
    EXPECT_EQ(window.Zoom(), 11.0f);
    EXPECT_EQ(zooms, (std::vector<float>{12.7f, 13.0f, 12.7f, 11.0f}));

    // Only the yaw turns the marker; its tilt stays.
    controller.locationIcon->transform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    // Of the tilt 40, yaw 30 and roll 5, only the 30 reaches Distance; the marker keeps its own
    // tilt of 10.
    window.UpdateGyro(platform::Quaternion::Euler({40.0f, 30.0f, 5.0f}));
    EXPECT_NEAR(window.Distance(), 30.0f, 1e-3f);
    EXPECT_NEAR(controller.locationIcon->transform().localEulerAngles().x, 10.0f, 1e-3f);
}

/*
 * Tests the conversion from longitude and latitude to positions on the map surface, and the list
 * that tells observers when those positions must be refreshed. The fixture puts a tile map and a
 * tileset control on one object and lets the converter read the map. UpdateCorners has to run
 * before the corner values or Convert are used, since it takes the map's current state. Observers
 * raise a request, which sets a flag on the list, and the next Deliver passes the converter on.
 */
#include "layer_presentation/MapViewCoordinatesConverter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "layer_presentation/CoordinateObserverList.h"
#include "platform/engine/Engine.h"
#include "platform/tilemap/TilesetControl.h"

using namespace QUVO_Base;
using platform::Vector2;

namespace {

// Stands in for a control that is not a TilesetControl, for which the converter has no surface
// size to work with.
class OtherControl : public platform::TileMapControl {
  public:
    std::optional<Vector2> ScreenToMapPixel(Vector2) const override { return std::nullopt; }
    void DrawTiles(const std::vector<platform::TilePlacement>&) override {}
};

struct ConverterTest : ::testing::Test {
    platform::Engine engine;
    platform::SceneObject& object = engine.scene().CreateObject("Map");
    platform::TileMap& map = object.AddComponent<platform::TileMap>();
    MapViewCoordinatesConverter converter{map};

    void SetUp() override {
        auto& tileset = object.AddComponent<platform::TilesetControl>();
        // Scene size and pixel size are equal, so a map pixel is one scene unit and the far corner
        // is expected at 800 by 600 units.
        tileset.sizeInScene = {800, 600};
        tileset.mapPixelSize = {800, 600};
        map.SetPosition({139.77, 35.68});
        map.SetFloatZoom(15);
    }
};

}  // namespace

TEST_F(ConverterTest, CornersMapToTheSurfaceCorners) {
    converter.UpdateCorners(false);
    EXPECT_EQ(converter.tlx(), map.topLeftPosition().x);
    EXPECT_EQ(converter.bry(), map.bottomRightPosition().y);
    EXPECT_EQ(converter.zoom(), 15);
    Vector2 pos{9, 9};
    converter.Convert(converter.tlx(), converter.tly(), pos);
    EXPECT_EQ(pos, Vector2(0, 0));
    converter.Convert(converter.brx(), converter.bry(), pos);
    // Scene x runs negative towards the east, while y grows towards the south.
    EXPECT_FLOAT_EQ(pos.x, -800);
    EXPECT_FLOAT_EQ(pos.y, 600);
}

TEST_F(ConverterTest, WhileDraggedTheCornersOfTheLastPictureCount) {
    // A frame has to be drawn first, so that the buffer holds corners. The move below is not
    // followed by a frame, so the buffer and the map's own position then differ.
    engine.RunFrame(1.0 / 30);
    const auto drawn = map.bufferCorners();
    map.SetPosition({139.9, 35.7});
    converter.UpdateCorners(true);
    EXPECT_EQ(converter.tlx(), drawn[0]);
    EXPECT_EQ(converter.tly(), drawn[1]);
    converter.UpdateCorners(false);
    EXPECT_NE(converter.tlx(), drawn[0]);
}

TEST_F(ConverterTest, AnotherControlConvertsToZero) {
    // The old control must be gone at once, or the converter could still find it beside the new
    // one.
    platform::Scene::DestroyImmediate(*object.GetComponent<platform::TilesetControl>());
    object.AddComponent<OtherControl>();
    converter.UpdateCorners(false);
    Vector2 pos{9, 9};
    // The bottom right corner is used because a TilesetControl would give (-800, 600) there; at
    // the top left, zero would prove nothing.
    converter.Convert(converter.brx(), converter.bry(), pos);
    EXPECT_EQ(pos, Vector2(0, 0));
}

TEST_F(ConverterTest, RectHasTheWestAndSouthEdgesWhateverTheCornerOrder) {
    // The rectangle starts at the smaller longitude and latitude, here 139 and 35, and its size is
    // the positive difference of 1 each way.
    const struct {
        double tlx, tly, brx, bry;
    } orders[] = {{139.0, 36.0, 140.0, 35.0}, {140.0, 35.0, 139.0, 36.0}, {139.0, 35.0, 140.0, 36.0}};
    for (const auto& o : orders) {
        converter.SetTlx(o.tlx);
        converter.SetTly(o.tly);
        converter.SetBrx(o.brx);
        converter.SetBry(o.bry);
        EXPECT_EQ(converter.rect(), platform::Rect(139.0f, 35.0f, 1.0f, 1.0f));
    }
}

namespace {

class RecordingObserver : public ICoordinateConversionObserver {
  public:
    RecordingObserver(std::vector<std::string>& log, std::string name, bool fail = false)
        : log_(log), name_(std::move(name)), fail_(fail) {}
    void UpdateCoordinates(const ICoordinateConverter&) override {
        // The name is logged before the throw, so a failing observer still shows up. The log is
        // shared by reference and must outlive its observers.
        log_.push_back(name_);
        if (fail_) throw std::runtime_error("observer failed");
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
    bool fail_;
};

}  // namespace

TEST_F(ConverterTest, ObserversGetOneDeliveryPerRequestedFrameInOrder) {
    std::vector<std::string> log;
    RecordingObserver a(log, "a"), b(log, "b");
    CoordinateObserverList list([&] { list.isRefreshCoordinateRequest = true; });
    list.Add(a);
    list.Add(b);
    // Adding the same observer twice must not deliver to it twice.
    list.Add(a);
    // Adding alone makes no request, so nothing is delivered yet.
    list.Deliver(converter);
    EXPECT_TRUE(log.empty());

    // Both requests set the same flag. The first Deliver serves them together and clears it, and
    // the second finds nothing to do.
    a.OnRefreshRequest.Raise();
    b.OnRefreshRequest.Raise();
    list.Deliver(converter);
    list.Deliver(converter);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    list.Remove(a);
    a.OnRefreshRequest.Raise();
    EXPECT_FALSE(list.isRefreshCoordinateRequest);
}

TEST_F(ConverterTest, AFailingObserverEndsTheDelivery) {
    std::vector<std::string> log;
    RecordingObserver a(log, "a", true), b(log, "b");
    CoordinateObserverList list([&] { list.isRefreshCoordinateRequest = true; });
    list.Add(a);
    list.Add(b);
    list.isRefreshCoordinateRequest = true;
    // The flag is cleared even though the delivery throws, so the failure is not repeated on the
    // next call, and b is not reached.
    EXPECT_THROW(list.Deliver(converter), std::runtime_error);
    EXPECT_FALSE(list.isRefreshCoordinateRequest);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

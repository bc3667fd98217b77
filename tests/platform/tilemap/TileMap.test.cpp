/*
 * Runs the tile map as a whole against a local tile server, from position and zoom through the
 * downloads to the colours drawn. A test sets up what the server answers, changes the map, runs
 * frames until the tiles settle and then compares colours, tile states or request counts. A frame
 * must run before the tiles follow a new position or zoom. Each frame advances the engine by 1/30
 * second, so pauses are written as frame counts, such as 30 * 2 for two seconds.
 */
#include "platform/tilemap/TileMap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/tilemap/MapFixture.h"
#include "platform/tilemap/TileMath.h"
#include "support/LogCapture.h"

using namespace platform;
using testsupport::MapFixture;

namespace {

constexpr double kLon = 139.7712;
constexpr double kLat = 35.6812;
constexpr float kMiddle = MapFixture::kSize / 2;

class TileMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        f.map->CustomProvider("test").AppendMapType("Pale", f.server.UrlTemplate());
        // The type was added as "Pale": names are matched without regard to case.
        f.map->SetMapType("test.pale");
        f.map->SetPosition({kLon, kLat});
        f.map->SetFloatZoom(16);
    }

    // Gives the tile that holds the map's centre at a zoom. It reads the current position, so it
    // has to be called again after the map has moved.
    glm::ivec2 CentreTile(int zoom) const {
        const glm::dvec2 tile = TileMath::LonLatToTile(f.map->position(), zoom);
        return {static_cast<int>(std::floor(tile.x)), static_cast<int>(std::floor(tile.y))};
    }

    // The first frame asks for the tiles of the view as it is now.
    bool LoadAll() {
        // Without this frame the tiles of the former view, already settled, would end the wait at
        // once.
        f.Frame();
        return f.FramesUntil([&] { return f.AllTilesSettled(); });
    }

    MapFixture f;
};

}  // namespace

TEST_F(TileMapTest, ZoomIsClampedToTheRangeAndItsLimits) {
    // A range is min, max, lower limit, upper limit, and the tighter bound wins on each side: with
    // max 22 and upper limit 20, a request for 21 gives 20.
    struct Case {
        const char* id;
        TileMap::ZoomRange range;
        float requested, expected;
    } const cases[] = {
        {"inside", {8, 20, 1, 20}, 12.7f, 12.7f},       {"below min", {8, 20, 1, 20}, 3, 8},
        {"above max", {8, 18, 1, 20}, 19.5f, 18},       {"upper limit under max", {8, 22, 1, 20}, 21, 20},
        {"lower limit over min", {0, 20, 2, 20}, 0, 2},
    };
    for (const auto& c : cases) {
        // The range goes first, since the zoom is clamped to the range in force when it is set.
        f.map->SetZoomRange(c.range);
        f.map->SetFloatZoom(c.requested);
        EXPECT_FLOAT_EQ(f.map->floatZoom(), c.expected) << c.id;
        EXPECT_EQ(f.map->zoom(), static_cast<int>(std::floor(c.expected))) << c.id;
    }
}

TEST_F(TileMapTest, PositionRangeKeepsTheCentreInside) {
    // The range lists latitude before longitude, as south, west, north, east, while a position has
    // longitude first. So {141, 34} is pulled to {140, 35}.
    f.map->SetPositionRange(TileMap::PositionRange{35.0, 139.0, 36.0, 140.0});
    f.map->SetPosition({141.0, 34.0});
    EXPECT_EQ(f.map->position(), glm::dvec2(140.0, 35.0));
    f.map->SetPositionRange(std::nullopt);
    f.map->SetPosition({141.0, 34.0});
    EXPECT_EQ(f.map->position(), glm::dvec2(141.0, 34.0));
}

TEST_F(TileMapTest, CornersSpanTheSurfaceAroundTheCentre) {
    const glm::dvec2 topLeft = f.map->topLeftPosition();
    const glm::dvec2 bottomRight = f.map->bottomRightPosition();
    // 512 map pixels are two tiles of zoom 16.
    EXPECT_NEAR(bottomRight.x - topLeft.x, 2 * 360.0 / 65536, 1e-9);
    EXPECT_NEAR((topLeft.x + bottomRight.x) / 2, kLon, 1e-9);
    // Latitude is not linear in map pixels, so the centre is not exactly the mean of the two
    // edges; only the sides are checked.
    EXPECT_GT(topLeft.y, kLat);
    EXPECT_LT(bottomRight.y, kLat);
    f.Frame();
    // The corners are read after a frame has run. Index 0 holds the left longitude and index 3 the
    // bottom latitude.
    const auto buffer = f.map->bufferCorners();
    EXPECT_EQ(buffer[0], topLeft.x);
    EXPECT_EQ(buffer[3], bottomRight.y);
}

TEST_F(TileMapTest, DrawsTheServedTilesInTheirPlaces) {
    const glm::ivec2 centre = CentreTile(16);
    f.server.ServeAround(16, centre.x, centre.y, 2);
    std::size_t mostRunning = 0;
    // The condition is called before each frame, so it can also record the highest number of
    // downloads at once. It is false at the start, because a map without tiles does not count as
    // settled.
    ASSERT_TRUE(f.FramesUntil([&] {
        mostRunning = std::max(mostRunning, f.map->downloader().RunningCount());
        return f.AllTilesSettled();
    }));
    EXPECT_LE(mostRunning, static_cast<std::size_t>(TileDownloader::kDefaultMaxParallel));

    for (const Vector2 pixel : {Vector2(kMiddle, kMiddle), Vector2(10, 10), Vector2(500, 10), Vector2(500, 500)}) {
        // The expected colour comes from the geographic place under the pixel, not from the quads,
        // so a tile drawn in the wrong place shows up as a wrong colour.
        const glm::dvec2 where = f.map->OffsetByPixels(f.map->topLeftPosition(), pixel);
        EXPECT_EQ(f.ColorAt(pixel), MapFixture::TileColorAt(where.x, where.y, 16)) << pixel.ToString();
    }
}

TEST_F(TileMapTest, DragMovesTheMapWithThePointer) {
    const glm::ivec2 centre = CentreTile(16);
    // Wider than the first view needs, as the drag brings further tiles into sight.
    f.server.ServeAround(16, centre.x, centre.y, 3);
    f.control->dragThreshold = 20;
    ASSERT_TRUE(LoadAll());
    const glm::dvec2 before = f.map->position();
    int drags = 0;
    f.control->OnMapDrag.Subscribe([&] { ++drags; });

    // The pointer goes 200 pixels right and 100 up: the map goes along, so the centre moves west and south.
    f.Drag({kMiddle, kMiddle}, {kMiddle + 200, kMiddle + 100});
    ASSERT_TRUE(LoadAll());
    // Map pixels count down from the top: a pointer going up by 100 takes the centre 100 pixels
    // down, hence +100.
    const glm::dvec2 expected = f.map->OffsetByPixels(before, {-200, 100});
    // At zoom 16 a pixel is 360 / 65536 / 256, about 2.1e-5 degrees, so the tolerance is about a
    // tenth of a pixel.
    EXPECT_NEAR(f.map->position().x, expected.x, 2e-6);
    EXPECT_NEAR(f.map->position().y, expected.y, 2e-6);
    EXPECT_GT(drags, 0);
    // What was under the middle is now under the released pointer (y down in map pixels).
    EXPECT_EQ(f.ColorAt({kMiddle + 200, kMiddle - 100}), MapFixture::TileColorAt(before.x, before.y, 16));
}

TEST_F(TileMapTest, APressThatMovesLessThanTheThresholdIsNoDrag) {
    f.control->dragThreshold = 20;
    int drags = 0;
    int releases = 0;
    f.control->OnMapDrag.Subscribe([&] { ++drags; });
    f.control->OnMapRelease.Subscribe([&] { ++releases; });
    const glm::dvec2 before = f.map->position();
    // 19 pixels stay under the threshold of 20. The release is still reported, but the position
    // must not change at all.
    f.Drag({kMiddle, kMiddle}, {kMiddle + 19, kMiddle});
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(f.map->position(), before);
}

TEST_F(TileMapTest, WheelAndSmoothZoomChangeTheZoom) {
    int zooms = 0, begins = 0, finishes = 0;
    f.control->OnMapZoom.Subscribe([&] { ++zooms; });
    f.control->OnSmoothZoomBegin.Subscribe([&] { ++begins; });
    f.control->OnSmoothZoomFinish.Subscribe([&] { ++finishes; });
    f.engine.input().QueuePointerMove({kMiddle, kMiddle});
    f.engine.input().QueueScroll({0, 1});
    // One wheel step is one whole level, from 16 to 17, done within a single frame.
    f.Frame();
    EXPECT_EQ(f.map->floatZoom(), 17);
    EXPECT_EQ(zooms, 1);

    // The secondary button dragged down 150 pixels is a pinch out by one and a half levels.
    f.engine.input().QueueButton(1, true, {kMiddle, kMiddle});
    // The press gets a frame of its own, so that the move after it is measured from the press
    // point.
    f.Frame();
    f.engine.input().QueuePointerMove({kMiddle, kMiddle - 150});
    f.Frame();
    f.engine.input().QueueButton(1, false, {kMiddle, kMiddle - 150});
    f.Frame();
    // 100 pixels make one level, so 150 down from 17 gives 15.5. The move counts as one zoom
    // event, the second after the wheel's.
    EXPECT_FLOAT_EQ(f.map->floatZoom(), 15.5f);
    EXPECT_EQ(f.map->zoom(), 15);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(zooms, 2);
}

TEST_F(TileMapTest, ParentsStandInWhileANewZoomLoadsAndMissingTilesAreNotAskedAgain) {
    f.map->SetFloatZoom(15);
    const glm::ivec2 parent = CentreTile(15);
    f.server.ServeAround(15, parent.x, parent.y, 2);
    ASSERT_TRUE(LoadAll());

    // Zoom 16 is not served: every tile answers 404 and its parent keeps showing.
    f.map->SetFloatZoom(16);
    ASSERT_TRUE(LoadAll());
    const glm::dvec2 centre = f.map->position();
    EXPECT_EQ(f.ColorAt({kMiddle, kMiddle}), MapFixture::TileColorAt(centre.x, centre.y, 15));
    const glm::ivec2 child = CentreTile(16);
    ASSERT_NE(f.map->tileManager().Find(16, child.x, child.y), nullptr);
    // The missing tile stays in the list as an error, which is how the map knows not to ask again.
    EXPECT_EQ(f.map->tileManager().Find(16, child.x, child.y)->status, TileStatus::Error);

    // Ten seconds are well beyond the two-second pause after which a failed connection is tried
    // again, so a count of 1 shows that a 404 is final.
    f.Frames(30 * 10);
    EXPECT_EQ(f.server.RequestCount(16, child.x, child.y), 1);
}

TEST_F(TileMapTest, FailedTilesAreRetriedWithGrowingPausesAndOneNote) {
    // Nothing is meant to answer at this URL: the request fails without any HTTP answer, and such
    // a failure is retried, unlike a 404.
    f.map->CustomProvider("test").AppendMapType("Closed", "http://127.0.0.1:1/{zoom}/{x}/{y}.png");
    f.map->SetMapType("test.closed");
    const glm::ivec2 centre = CentreTile(16);
    ASSERT_TRUE(LoadAll());
    auto tile = f.map->tileManager().Find(16, centre.x, centre.y);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->status, TileStatus::Error);
    EXPECT_EQ(tile->failedAttempts, 1);

    // The first pause is two seconds, the next four.
    f.Frames(30 * 2 + 10);
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(tile->failedAttempts, 2);
    // Three seconds are longer than the first pause but shorter than the second, so a pause that
    // did not grow would show here as a third attempt.
    f.Frames(30 * 3);
    EXPECT_EQ(tile->failedAttempts, 2);
    f.Frames(30 * 1 + 10);
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(tile->failedAttempts, 3);

    const auto warnings = testsupport::LogCapture::Current().Messages(LogLevel::Warning);
    // Several tiles fail, each of them repeatedly, yet the log gets one line.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const auto& line) { return line.find("Map tiles cannot be loaded") == 0; }),
              1);
}

TEST_F(TileMapTest, AStalledTileFreesItsSlotForTheOthersAndIsRetried) {
    // One slot: the other tiles can only load once the stalled one has given it up.
    f.map->downloader().maxParallel = 1;
    f.map->downloader().stallSeconds = 0.3;
    const glm::ivec2 centre = CentreTile(16);
    f.server.ServeAround(16, centre.x, centre.y, 2);
    // The first frame queues the tiles and starts the first; it reaches the server in the next.
    f.Frame();
    // With a single slot, the first tile in the list is the one whose request has been started.
    const auto stalled = f.map->tileManager().tiles().front();
    const std::string stalledPath = LocalTileServer::TilePath(16, stalled->x(), stalled->y());
    // Takes the place of the picture served for this path. It has to be set before the next frame,
    // in which the request reaches the server.
    f.server.http().ServeStalled(stalledPath);

    ASSERT_TRUE(f.FramesUntil(
        [&] {
            const auto& tiles = f.map->tileManager().tiles();
            // The stalled tile is left out of the loaded check, since it has failed once by then.
            // The wait may take 3000 frames instead of the usual 300.
            return stalled->failedAttempts == 1 && std::all_of(tiles.begin(), tiles.end(), [&](const auto& tile) {
                       return tile == stalled || tile->status == TileStatus::Loaded;
                   });
        },
        3000));
    // With one tile alone, the check on the others would hold without proving anything.
    EXPECT_GT(f.map->tileManager().tiles().size(), 1u);
    const auto warnings = testsupport::LogCapture::Current().Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find("Map tiles cannot be loaded (No data arrived for 0.3 s)"), 0u) << warnings[0];

    // After the first pause of the back-off the tile is asked for again.
    ASSERT_TRUE(f.FramesUntil([&] { return f.server.RequestCount(16, stalled->x(), stalled->y()) == 2; }, 3000));
}

TEST_F(TileMapTest, ATileThatIsNoPictureStaysEmptyAndIsNotAskedAgain) {
    const glm::ivec2 centre = CentreTile(16);
    // The server does answer for this tile, but with data that is no picture. No parent tile has
    // been loaded to stand in, so nothing is drawn in the middle.
    f.server.ServeBroken(16, centre.x, centre.y);
    ASSERT_TRUE(LoadAll());
    ASSERT_NE(f.map->tileManager().Find(16, centre.x, centre.y), nullptr);
    EXPECT_EQ(f.map->tileManager().Find(16, centre.x, centre.y)->status, TileStatus::Error);
    EXPECT_EQ(f.ColorAt({kMiddle, kMiddle}), std::nullopt);
    // Five seconds exceed the first retry pause, so the broken tile would have been requested
    // again if it were retried.
    f.Frames(30 * 5);
    EXPECT_EQ(f.server.RequestCount(16, centre.x, centre.y), 1);
}

TEST_F(TileMapTest, TheDownloadHookTakesTilesAfterThePrepareEvent) {
    std::vector<std::string> calls;
    f.map->tileManager().OnPrepareDownloadTile.Subscribe(
        [&](const std::shared_ptr<MapTile>& tile) { calls.push_back("prepare " + std::to_string(tile->x())); });
    // The hook takes over the whole download: it has to set the texture and mark the tile as
    // loaded itself.
    f.map->tileManager().SetDownloadHook([&](const std::shared_ptr<MapTile>& tile) {
        calls.push_back("hook " + std::to_string(tile->x()));
        tile->texture = std::make_shared<Texture2D>(256, 256);
        tile->MarkLoaded();
    });
    f.Frames(3);
    ASSERT_FALSE(calls.empty());
    // Three frames ran, but each tile brings just two calls: a tile already handed over is not
    // prepared again.
    EXPECT_EQ(calls.size(), 2 * f.map->tileManager().tiles().size());
    EXPECT_EQ(calls[0].substr(0, 8), "prepare ");
    // Cutting off "prepare " leaves the tile's x. The hook follows for the same column at once,
    // not after all tiles have been prepared.
    EXPECT_EQ(calls[1], "hook " + calls[0].substr(8));
    EXPECT_TRUE(f.server.http().Requests().empty());
    EXPECT_TRUE(f.ColorAt({kMiddle, kMiddle}).has_value());
}

TEST_F(TileMapTest, MapTypesAreSelectedByNameAndANewOneDropsTheTiles) {
    // An unknown type throws and leaves the current one selected.
    EXPECT_THROW(f.map->SetMapType("test.photo"), ArgumentException);
    EXPECT_EQ(f.map->mapType(), "test.pale");
    f.Frame();
    // A copy of the list, because the map's own is emptied when the type changes.
    const auto shown = f.map->tileManager().tiles();
    ASSERT_FALSE(shown.empty());
    f.map->CustomProvider("test").AppendMapType("Photo", f.server.Host() + "/xyz/ort/{zoom}/{x}/{y}.jpg");
    f.map->SetMapType("TEST.Photo");
    // The tiles go at once, within SetMapType; the next frame creates new ones with the new URL.
    EXPECT_TRUE(f.map->tileManager().tiles().empty());
    EXPECT_EQ(shown.front()->status, TileStatus::Disposed);
    f.Frame();
    EXPECT_NE(f.map->tileManager().tiles().front()->url.find("/xyz/ort/16/"), std::string::npos);
}

TEST_F(TileMapTest, TilesOutOfViewAreDroppedBeyondTheMemoryLimit) {
    f.map->tileManager().maxTiles = 12;
    f.Frame();
    // The view may need more than 12 tiles by itself, so the bound below is the larger of the two
    // numbers.
    const std::size_t inView = f.map->tileManager().tiles().size();
    for (int step = 1; step <= 4; ++step) {
        // 600 pixels are more than the 512 of the screen, so each step leaves the former view
        // entirely and its tiles can be dropped.
        f.map->SetPosition(f.map->OffsetByPixels(f.map->position(), {600, 0}));
        f.Frame();
        EXPECT_LE(f.map->tileManager().tiles().size(), std::max<std::size_t>(12, inView)) << step;
    }
    // Looked up at the final position: making room must not cost the tile now in the middle.
    const glm::ivec2 centre = CentreTile(16);
    ASSERT_NE(f.map->tileManager().Find(16, centre.x, centre.y), nullptr);
}

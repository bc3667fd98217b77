/*
 * Checks the tile downloader from the list of tiles for an area to the files on disk. A test
 * serves an area, starts the service and runs frames until the downloader reports an end:
 * completed, canceled or an error. Tiles are fetched one after another in list order, which lets a
 * test break, hold or pre-store the tile at a known index and predict the exact number of files,
 * requests and progress reports. The remaining tests cover resuming, size estimates and disposal.
 */
#include "base_map/TileMapCacheDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base_map/support/TileCacheFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using cachetest::TileCacheFixture;
using Tile = TileMapCacheDownloader::TileInfo;

namespace {

// What the downloader reported, in order.
struct Outcomes {
    std::vector<float> progress;
    int completed = 0;
    int canceled = 0;
    std::vector<std::string> errors;

    explicit Outcomes(TileMapCacheDownloader& downloader) {
        // The handlers capture this object's address, so an Outcomes must stay where it was built
        // for as long as the downloader can report.
        downloader.OnProgress.Subscribe([this](float p) { progress.push_back(p); });
        // A completion flagged false adds 100 instead of 1, so it cannot pass for a success where
        // a test expects exactly 1.
        downloader.OnCompleted.Subscribe([this](bool ok) { completed += ok ? 1 : 100; });
        downloader.OnCanceled.Subscribe([this] { ++canceled; });
        downloader.OnError.Subscribe([this](const std::exception_ptr& error) {
            try {
                // An exception pointer gives no access to its message, so it is thrown again and
                // caught to read the text.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.emplace_back(e.what());
            }
        });
    }
    // The sum covers each way a download can end; a value above 1 means one download reported two
    // ends.
    int Ends() const { return completed + canceled + static_cast<int>(errors.size()); }
};

class CacheDownloadTest : public ::testing::Test, protected TileCacheFixture {
  protected:
    // The loop and the outcomes use the web service and the downloader of the base class, which is
    // built before these members.
    platform::WebRequestFrameLoop loop{*web};
    Outcomes outcomes{downloader()};
    // The same list the download is expected to follow, so tiles[i] is the tile fetched at
    // position i.
    std::vector<Tile> tiles = TileMapCacheDownloader::TileList(kLat, kLon, 2);

    bool RunToEnd() {
        return loop.RunUntil([&] { return outcomes.Ends() > 0; });
    }
    void Start(float km = 2) { service.StartDownloadTileMaps(kLat, kLon, km); }
    int Requests() { return static_cast<int>(server.http().Requests().size()); }
};

}  // namespace

TEST(TileMapCacheDownloaderTest, TheSquareOfEachZoomFollowsTheAreaSize) {
    struct Case {
        float km;
        int w15, w16, w17, total;
    };
    // A half width h covers a square of (2h + 1) * (2h + 1) tiles, and the total adds up zooms 15
    // to 17. For 2 km the half widths 1, 2 and 3 give 9 + 25 + 49 = 83; for 5 km 2, 3 and 5 give
    // 25 + 49 + 121 = 195. An area of 0 km still takes one tile on either side, 3 * 9 = 27.
    for (const Case c : {Case{0, 1, 1, 1, 27}, Case{2, 1, 2, 3, 83}, Case{3, 2, 2, 4, 131}, Case{4, 2, 3, 4, 155},
                         Case{5, 2, 3, 5, 195}}) {
        EXPECT_EQ(TileMapCacheDownloader::SquareHalfWidth(15, c.km), c.w15) << c.km;
        EXPECT_EQ(TileMapCacheDownloader::SquareHalfWidth(16, c.km), c.w16) << c.km;
        EXPECT_EQ(TileMapCacheDownloader::SquareHalfWidth(17, c.km), c.w17) << c.km;
        EXPECT_EQ(TileMapCacheDownloader::TileList(35.68, 139.77, c.km).size(), static_cast<std::size_t>(c.total))
            << c.km;
    }
    EXPECT_FLOAT_EQ(TileMapCacheDownloader::zoomValues[16], 1.1943285465240479f);
}

TEST(TileMapCacheDownloaderTest, TilesAreListedZoomByZoomColumnByColumnAroundTheXyzTile) {
    // (139.77 + 180) / 360 * 65536 is about 58212.35, and the column is its whole part.
    EXPECT_EQ(TileMapCacheDownloader::Lon2tile(16, 139.77), 58212);
    EXPECT_EQ(TileMapCacheDownloader::Lat2tile(16, 35.68), 25806);
    // South of the equator and west of Greenwich the rows and columns still count from the north-west.
    EXPECT_EQ(TileMapCacheDownloader::Lon2tile(1, -0.5), 0);
    // Zoom 1 has two rows, and row 1 is the southern one, so a latitude just below the equator
    // falls into it.
    EXPECT_EQ(TileMapCacheDownloader::Lat2tile(1, -0.5), 1);

    const auto tiles = TileMapCacheDownloader::TileList(35.68, 139.77, 2);
    const int x15 = TileMapCacheDownloader::Lon2tile(15, 139.77), y15 = TileMapCacheDownloader::Lat2tile(15, 35.68);
    EXPECT_EQ(tiles[0], (Tile{x15 - 1, y15 - 1, 15}));
    // The row runs fastest: indices 0 to 2 go down the first column, and index 3 starts the next
    // one.
    EXPECT_EQ(tiles[1], (Tile{x15 - 1, y15, 15}));
    EXPECT_EQ(tiles[3], (Tile{x15, y15 - 1, 15}));
    // The 9 tiles of zoom 15 come first, and the middle of the following 25 is at offset 12, so
    // index 21 is the tile that holds the position itself.
    EXPECT_EQ(tiles[9 + 12], (Tile{58212, 25806, 16})) << "the middle of the 5 x 5 square of zoom 16";
    EXPECT_EQ(tiles.back().zoom, 17);
    EXPECT_EQ(tiles[0].ToString(), std::to_string(x15 - 1) + "," + std::to_string(y15 - 1) + ",15");
}

TEST_F(CacheDownloadTest, ADownloadStoresEveryTileWithProgressAfterEach) {
    ServeArea(2);
    EXPECT_EQ(service.cacheFileSize(), 0);
    Start();
    EXPECT_TRUE(downloader().isDownloading());
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(outcomes.completed, 1);
    ASSERT_EQ(outcomes.progress.size(), 83u);
    // The last step must be exactly 1, not merely close to it.
    EXPECT_EQ(outcomes.progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(outcomes.progress.begin(), outcomes.progress.end()));
    EXPECT_FALSE(downloader().isDownloading());
    EXPECT_EQ(Requests(), 83);

    std::int64_t bytes = 0;
    for (const Tile& tile : tiles) {
        const auto stored = cachetest::ReadFile(CachePath(tile));
        // Compares whole files byte by byte, so a picture stored under the wrong tile's name would
        // be noticed as well as a damaged one.
        EXPECT_EQ(stored, platform::LocalTileServer::TilePng(tile.zoom, tile.x, tile.y)) << tile.ToString();
        bytes += static_cast<std::int64_t>(stored.size());
    }
    EXPECT_EQ(cachetest::FilesBelow(service.downloadFolderPath()).size(), 83u) << "no temporary file is left";
    // The service's own total has to agree with the sum of the files read back.
    EXPECT_EQ(service.cacheFileSize(), bytes);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("83/83"));
    // The layout is zoom, then column as a folder, then row as the file name.
    EXPECT_EQ(CachePath({58212, 25806, 16}),
              (std::filesystem::path(data.Path()) / "tileMapCache" / "16" / "58212" / "25806.png").string());

    service.ClearCache();
    EXPECT_EQ(service.cacheFileSize(), 0);
    service.ClearCache();  // no folder: nothing happens
}

TEST_F(CacheDownloadTest, WithTheNetworkOffTheFirstTileFailsAndNothingIsWritten) {
    testsupport::LogCapture::Current().ExpectError("StartDownload_In:");
    testsupport::LogCapture::Current().ExpectError("StartDownload:");
    // Nothing listens on port 1 of the loopback interface.
    service.CreateTargetTileMapInfo("http://127.0.0.1:1/xyz/pale/{zoom}/{x}/{y}.png", "{zoom}", "{x}", "{y}");
    Start();
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(outcomes.errors.size(), 1u);
    EXPECT_TRUE(outcomes.progress.empty());
    // Not even the folder exists, so it is not created ahead of the first tile that arrives.
    EXPECT_FALSE(std::filesystem::exists(service.downloadFolderPath()));
    EXPECT_FALSE(downloader().isDownloading());
    // Further frames give a second, late report the chance to show up.
    loop.RunFrames(10);
    EXPECT_EQ(outcomes.Ends(), 1) << "exactly one outcome";
}

TEST_F(CacheDownloadTest, AnHttpErrorEndsTheDownloadKeepingTheTilesWrittenSoFar) {
    testsupport::LogCapture::Current().AllowAnyError();
    ServeArea(2);
    // The tile at index 5 answers with a server error. Indices 0 to 4 are stored before it, which
    // makes five files and progress reports but six requests.
    server.http().Serve(platform::LocalTileServer::TilePath(tiles[5].zoom, tiles[5].x, tiles[5].y), "", 500);
    Start();
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(outcomes.errors.size(), 1u);
    EXPECT_EQ(outcomes.progress.size(), 5u);
    EXPECT_EQ(cachetest::FilesBelow(service.downloadFolderPath()).size(), 5u);
    EXPECT_EQ(Requests(), 6) << "no tile after the failed one is fetched";
}

TEST_F(CacheDownloadTest, AnEmptyOrNoContentAnswerIsSkipped) {
    ServeArea(2);
    // Two forms of an answer without a picture: an empty body with the default status, and status
    // 204. Both count as done in the progress but leave no file, so 83 - 2 = 81 files remain.
    server.http().Serve(platform::LocalTileServer::TilePath(tiles[3].zoom, tiles[3].x, tiles[3].y), "");
    server.http().Serve(platform::LocalTileServer::TilePath(tiles[4].zoom, tiles[4].x, tiles[4].y), "", 204);
    Start();
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(outcomes.completed, 1);
    EXPECT_EQ(outcomes.progress.size(), 83u);
    EXPECT_FALSE(std::filesystem::exists(CachePath(tiles[3])));
    EXPECT_FALSE(std::filesystem::exists(CachePath(tiles[4])));
    EXPECT_EQ(cachetest::FilesBelow(service.downloadFolderPath()).size(), 81u);
}

TEST_F(CacheDownloadTest, CancellingDuringATransferLeavesNoPartOfThatTile) {
    testsupport::LogCapture::Current().ExpectError("StartDownload_In:");
    testsupport::LogCapture::Current().ExpectError("StartDownload_Cancel2:");
    ServeArea(2);
    const Tile held = tiles[2];
    const auto png = platform::LocalTileServer::TilePng(held.zoom, held.x, held.y);
    // The server holds this answer back, which keeps the transfer open while the test cancels.
    server.http().ServeHeld(platform::LocalTileServer::TilePath(held.zoom, held.x, held.y),
                            std::string(png.begin(), png.end()));
    Start();
    // Two progress reports mean that indices 0 and 1 are stored and the held tile at index 2 is
    // next; the extra frames let its request get under way.
    ASSERT_TRUE(loop.RunUntil([&] { return outcomes.progress.size() == 2; }));
    loop.RunFrames(3);
    service.CancelDownloadTileMaps();
    loop.RunFrames(3);

    EXPECT_EQ(outcomes.canceled, 1);
    EXPECT_EQ(outcomes.Ends(), 1);
    EXPECT_FALSE(downloader().isDownloading());
    EXPECT_EQ(cachetest::FilesBelow(service.downloadFolderPath()).size(), 2u) << "the held tile left nothing";
}

TEST_F(CacheDownloadTest, CancellingBetweenTilesEndsAtTheNextTile) {
    testsupport::LogCapture::Current().ExpectError("StartDownload_In:download cancel");
    testsupport::LogCapture::Current().ExpectError("StartDownload_Cancel1:download cancel");
    ServeArea(2);
    // Outcomes subscribed earlier, so it has already recorded the tenth value when this handler
    // runs. In the other order the cancel would come one tile late and the count of 10 below would
    // not hold.
    downloader().OnProgress.Subscribe([&](float) {
        if (outcomes.progress.size() == 10) service.CancelDownloadTileMaps();
    });
    Start();
    ASSERT_TRUE(RunToEnd());

    // The cancel is noticed before the eleventh tile is fetched, and the ten tiles already written
    // are kept.
    EXPECT_EQ(outcomes.canceled, 1);
    EXPECT_EQ(outcomes.progress.size(), 10u);
    EXPECT_EQ(cachetest::FilesBelow(service.downloadFolderPath()).size(), 10u);
}

TEST_F(CacheDownloadTest, ASecondStartIsRefusedAndStopsTheFirst) {
    testsupport::LogCapture::Current().AllowAnyError();
    ServeArea(2);
    Start();
    // Taken before the second start, as the busy error is reported with a delay of at least 0.1
    // seconds of scheduler time. The small tolerance below allows for rounding in the summed frame
    // times.
    const double started = loop.Scheduler().Time();
    Start();
    ASSERT_TRUE(loop.RunUntil([&] { return outcomes.errors.size() == 1; }));
    EXPECT_GE(loop.Scheduler().Time() - started, 0.1 - 1e-9);
    EXPECT_EQ(outcomes.errors[0], TileMapCacheDownloader::kBusyMessage);
    // The second start also ends the running download, so neither of the two completes.
    ASSERT_TRUE(loop.RunUntil([&] { return outcomes.canceled == 1; }));
    EXPECT_EQ(outcomes.completed, 0);
}

TEST_F(CacheDownloadTest, ATileThatCannotBeStoredFailsTheDownload) {
    testsupport::LogCapture::Current().ExpectError("StartDownload_In:");
    testsupport::LogCapture::Current().ExpectError("StartDownload:");
    ServeArea(2);
    // A file where the first zoom's folder belongs.
    cachetest::WriteFile(service.downloadFolderPath() + "/15", {'x'});
    Start();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(outcomes.errors.size(), 1u);
    EXPECT_TRUE(outcomes.progress.empty());
}

TEST_F(CacheDownloadTest, ADownloadCutOffResumesWhereItStopped) {
    ServeArea(2);
    // A first run stored the first 20 tiles, one of them cut short by a crash before this version.
    for (std::size_t i = 0; i < 20; ++i) {
        cachetest::WriteFile(CachePath(tiles[i]),
                             platform::LocalTileServer::TilePng(tiles[i].zoom, tiles[i].x, tiles[i].y));
    }
    auto truncated = platform::LocalTileServer::TilePng(tiles[7].zoom, tiles[7].x, tiles[7].y);
    truncated.resize(truncated.size() / 2);
    // Overwrites the good file at index 7 with half of its bytes, leaving 19 usable tiles out of
    // the 20.
    cachetest::WriteFile(CachePath(tiles[7]), truncated);

    EXPECT_GT(service.cacheFileSize(), 0);
    Start();
    ASSERT_TRUE(RunToEnd());
    // The size followed the stored tiles, the replaced one included, without walking the folder again.
    const auto followed = service.cacheFileSize();
    service.RefreshCacheFileSize();
    EXPECT_EQ(followed, service.cacheFileSize());
    EXPECT_EQ(outcomes.completed, 1);
    EXPECT_EQ(outcomes.progress.size(), 83u) << "skipped tiles count as done";
    // The 19 sound tiles are skipped, which leaves 64 requests: the 63 tiles not yet stored and
    // the broken one.
    EXPECT_EQ(Requests(), 83 - 19);
    EXPECT_EQ(server.RequestCount(tiles[7].zoom, tiles[7].x, tiles[7].y), 1);
    EXPECT_EQ(server.RequestCount(tiles[8].zoom, tiles[8].x, tiles[8].y), 0);
    EXPECT_EQ(cachetest::ReadFile(CachePath(tiles[7])),
              platform::LocalTileServer::TilePng(tiles[7].zoom, tiles[7].x, tiles[7].y));
}

TEST_F(CacheDownloadTest, TheEstimateMeasuresCachedTilesAndAssumesTheRest) {
    auto estimate = service.EstimateDownload(kLat, kLon, 2);
    EXPECT_EQ(estimate.tileCount, 83);
    EXPECT_EQ(estimate.cachedTileCount, 0);
    // With nothing cached at all there is no size to measure, so the estimate uses the typical
    // tile size for the whole area.
    EXPECT_EQ(estimate.bytes, 83 * TileMapCacheService::kTypicalTileBytes);

    // The contents need not be pictures, because the estimate goes by file size. 1000 and 3000
    // bytes give a mean of 2000, taken for the 81 tiles still to come: 4000 + 162000 = 166000
    // bytes.
    cachetest::WriteFile(CachePath(tiles[0]), std::vector<std::uint8_t>(1000));
    cachetest::WriteFile(CachePath(tiles[1]), std::vector<std::uint8_t>(3000));
    estimate = service.EstimateDownload(kLat, kLon, 2);
    EXPECT_EQ(estimate.cachedTileCount, 2);
    EXPECT_EQ(estimate.bytes, 4000 + 81 * 2000);

    // Elsewhere the area has nothing cached: the mean of the whole cache stands in.
    estimate = service.EstimateDownload(-33.9, 18.4, 2);
    EXPECT_EQ(estimate.cachedTileCount, 0);
    EXPECT_EQ(estimate.bytes, 83 * 2000);
}

TEST_F(CacheDownloadTest, DisposingTheServiceCancelsItsDownload) {
    testsupport::LogCapture::Current().AllowAnyError();
    ServeArea(2);
    Start();
    // A few frames bring the download under way, so there is something to cancel.
    loop.RunFrames(4);
    service.Dispose();
    // No frame runs after Dispose, so the cancellation has to be reported before that call
    // returns.
    EXPECT_EQ(outcomes.canceled, 1);
    EXPECT_FALSE(downloader().isDownloading());
}

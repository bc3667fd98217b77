#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base_map/CacheTargetTileMapModel.h"
#include "hazard_data/DataDownloaderBase.h"
#include "platform/core/Task.h"

namespace QUVO_Base {

// Downloads the base map tiles of zooms 15, 16 and 17 in a square around a point into the cache folder, one
// transfer at a time (the tile service asks for no bulk load), each limited to 3 seconds. Exactly one of
// OnCompleted(true), OnCanceled or OnError follows each StartDownload, with OnProgress after every tile.
// A tile is written beside its place and renamed when complete, so an interrupted download leaves no truncated
// picture; a tile already cached as a readable picture is not fetched again, so a cut-off download resumes where
// it stopped. Main thread only.
class TileMapCacheDownloader : public DataDownloaderBase<bool, std::exception_ptr> {
  public:
    struct TileInfo {
        int x = 0;
        int y = 0;
        int zoom = 0;
        // "x,y,zoom"
        std::string ToString() const;
        bool operator==(const TileInfo&) const = default;
    };

    static constexpr std::array<int, 3> zooms{15, 16, 17};
    static constexpr double kRequestTimeoutSeconds = 3;
    // Cached tiles are checked for as long as this per frame before the frame is given up.
    static constexpr double kSkipSliceSeconds = 0.008;
    static constexpr const char* kBusyMessage = "ダウンロード処理中です";
    static constexpr const char* kCancelMessage = "download cancel";

    // Element i: 78271.515625 / 2^i.
    static const std::array<float, 19> zoomValues;

    // A tile was stored: how many bytes the cache grew by (less when it replaced a file).
    platform::Event<std::int64_t> OnTileStored;

    explicit TileMapCacheDownloader(platform::IWebRequestService& web) : DataDownloaderBase(web) {}
    ~TileMapCacheDownloader() override;

    // Starts in the background and returns at once; the outcome arrives on the main thread.
    void StartDownload(std::shared_ptr<const CacheTargetTileMapModel> targetTileMapMdl, double lat, double lon,
                       float cacheKiloMeter);

    static int Lon2tile(int zoom, double lon);
    static int Lat2tile(int zoom, double lat);
    // Half the side of the square at a zoom: the square is 2w + 1 tiles wide.
    static int SquareHalfWidth(int zoom, float cacheKiloMeter);
    // The tiles in download order, zoom by zoom, column by column; writeLog writes each zoom's square to the log.
    static std::vector<TileInfo> TileList(double lat, double lon, float cacheKiloMeter, bool writeLog = false);
    // Whether the tile's cache file holds a picture that decodes: only such a tile is served or kept.
    static bool IsReadableTile(const CacheTargetTileMapModel& model, const TileInfo& tile);

  private:
    platform::Task<> RejectBusy();
    platform::Task<> Download(std::shared_ptr<const CacheTargetTileMapModel> model, std::vector<TileInfo> tiles);
    // Fetches and stores one tile; false when it was cached already and nothing was fetched.
    platform::Task<bool> FetchTile(const CacheTargetTileMapModel& model, const TileInfo& tile);
    void Finish(bool cancelled, const std::exception_ptr& error);
    // The bytes the cache grew by.
    static std::int64_t WriteTile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

}  // namespace QUVO_Base

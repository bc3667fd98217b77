#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base_map/CacheTargetTileMapModel.h"
#include "base_map/TileMapCacheDownloader.h"
#include "platform/services/IWebRequestService.h"
#include "shell/ServiceBase.h"

namespace QUVO_Base {

// The offline tile cache of the application: the folder "tileMapCache" in the persistent data folder, its size on
// disk, what it holds and the downloader that fills it.
class TileMapCacheService : public ServiceBase {
  public:
    static constexpr const char* cacheFloderName = "tileMapCache";
    // Assumed for a tile when the cache holds none to measure: a pale map tile in PNG.
    static constexpr std::int64_t kTypicalTileBytes = 16 * 1024;

    // What a download of an area would fetch: its tiles, those of them cached already, and the size on disk the
    // area's tiles are expected to take: measured for cached tiles, and for the rest the mean size of the cached
    // tiles of the area, else of the whole cache, else kTypicalTileBytes.
    struct DownloadEstimate {
        int tileCount = 0;
        int cachedTileCount = 0;
        std::int64_t bytes = 0;
    };

    TileMapCacheService(std::string persistentDataPath, std::shared_ptr<platform::IWebRequestService> web)
        : persistentDataPath_(std::move(persistentDataPath)), web_(std::move(web)) {}

    const std::string& rootFolder() const { return rootFolder_; }
    const std::string& downloadFolderPath() const { return downloadFolderPath_; }
    // Null before Initialize().
    TileMapCacheDownloader* cacheDownloader() const { return cacheDownloader_.get(); }
    std::shared_ptr<const CacheTargetTileMapModel> targetTileMapMdl() const { return targetTileMapMdl_; }

    // The bytes of every file below the cache folder; 0 without the folder. The folder is walked once, then the
    // figure follows the tiles the downloader stores, so a large cache costs no walk per stored tile.
    std::int64_t cacheFileSize() const;
    // Walks the folder again at the next cacheFileSize(), for files that came or went otherwise.
    void RefreshCacheFileSize() { knownSize_.reset(); }
    void CreateTargetTileMapInfo(const std::string& tileMapUrl, const std::string& zoomToken, const std::string& xToken,
                                 const std::string& yToken);
    void StartDownloadTileMaps(double lat, double lon, float cacheKiloMeter);
    void CancelDownloadTileMaps();
    DownloadEstimate EstimateDownload(double lat, double lon, float cacheKiloMeter) const;
    // Deletes the cache folder with everything in it; errors are ignored.
    void ClearCache();
    void Dispose() override;

  protected:
    void Initializing() override;

  private:
    struct DiskUsage {
        std::int64_t files = 0;
        std::int64_t bytes = 0;
    };
    DiskUsage MeasureDiskUsage() const;

    std::string persistentDataPath_;
    std::shared_ptr<platform::IWebRequestService> web_;
    std::string rootFolder_;
    std::string downloadFolderPath_;
    std::unique_ptr<TileMapCacheDownloader> cacheDownloader_;
    std::shared_ptr<const CacheTargetTileMapModel> targetTileMapMdl_;
    mutable std::optional<std::int64_t> knownSize_;
};

}  // namespace QUVO_Base

/*
 * Looks after the folder of cached tiles: it hands downloads to its own downloader, keeps the
 * folder's size and estimates what an area would take up. The folder is walked when the size is
 * not yet known, and each stored tile then adjusts the total, so asking for it after every tile
 * stays cheap. Initializing sets the folder path and creates the downloader, so it has to run
 * before a target is created or a download started.
 */
#include "base_map/TileMapCacheService.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;

// The size of a regular file, or none.
std::optional<std::int64_t> FileSize(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(size));
}

}  // namespace

void TileMapCacheService::Initializing() {
    ServiceBase::Initializing();
    rootFolder_ = persistentDataPath_;
    downloadFolderPath_ = platform::JoinPath(rootFolder_, cacheFloderName);
    cacheDownloader_ = std::make_unique<TileMapCacheDownloader>(*web_);
    // The downloader is the service's own, so the subscription lasts as long as both.
    cacheDownloader_->OnTileStored.Subscribe([this](std::int64_t grown) {
        // With no size known yet there is nothing to adjust; the later measurement finds the
        // stored file by itself.
        if (knownSize_) {
            *knownSize_ += grown;
        }
    });
}

std::int64_t TileMapCacheService::cacheFileSize() const {
    if (!knownSize_) {
        knownSize_ = MeasureDiskUsage().bytes;
    }
    return *knownSize_;
}

TileMapCacheService::DiskUsage TileMapCacheService::MeasureDiskUsage() const {
    std::error_code error;
    DiskUsage usage;
    // The error_code overloads keep the walk from throwing: a missing folder gives zero files and
    // bytes, and an error on the way ends the walk with the sums so far.
    for (fs::recursive_directory_iterator it(downloadFolderPath_, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError) {
                ++usage.files;
                usage.bytes += static_cast<std::int64_t>(size);
            }
        }
    }
    return usage;
}

void TileMapCacheService::CreateTargetTileMapInfo(const std::string& tileMapUrl, const std::string& zoomToken,
                                                  const std::string& xToken, const std::string& yToken) {
    // A new model replaces the old one instead of changing it, so a running download keeps the
    // target it started with through its shared pointer.
    targetTileMapMdl_ =
        std::make_shared<CacheTargetTileMapModel>(tileMapUrl, zoomToken, xToken, yToken, downloadFolderPath_);
}

void TileMapCacheService::StartDownloadTileMaps(double lat, double lon, float cacheKiloMeter) {
    if (!cacheDownloader_) {
        throw platform::InvalidOperationException("the tile cache service is not initialised");
    }
    // Until CreateTargetTileMapInfo has run the target is null, which the downloader reports
    // through OnError.
    cacheDownloader_->StartDownload(targetTileMapMdl_, lat, lon, cacheKiloMeter);
}

void TileMapCacheService::CancelDownloadTileMaps() {
    if (cacheDownloader_) {
        cacheDownloader_->CancelDownload();
    }
}

TileMapCacheService::DownloadEstimate TileMapCacheService::EstimateDownload(double lat, double lon,
                                                                            float cacheKiloMeter) const {
    const auto tiles = TileMapCacheDownloader::TileList(lat, lon, cacheKiloMeter);
    DownloadEstimate estimate;
    estimate.tileCount = static_cast<int>(tiles.size());
    std::int64_t cachedBytes = 0;
    if (targetTileMapMdl_) {
        for (const auto& tile : tiles) {
            // A file counts as cached by its presence alone; decoding each picture, as the
            // download does, would make the estimate slow.
            if (const auto size = FileSize(targetTileMapMdl_->GetDownloadTargetFilePath(tile.zoom, tile.x, tile.y))) {
                ++estimate.cachedTileCount;
                cachedBytes += *size;
            }
        }
    }
    const int missing = estimate.tileCount - estimate.cachedTileCount;
    // The size of a missing tile is guessed from the nearest evidence: the average of this area's
    // cached tiles, else the average of the whole cache, else a constant. The folder is walked
    // only when none of the area's tiles is cached.
    std::int64_t perTile = kTypicalTileBytes;
    if (estimate.cachedTileCount > 0) {
        perTile = cachedBytes / estimate.cachedTileCount;
    } else if (missing > 0) {
        const DiskUsage usage = MeasureDiskUsage();
        perTile = usage.files > 0 ? usage.bytes / usage.files : kTypicalTileBytes;
    }
    // The total includes what is already cached. With 83 tiles, 20 of them cached in 400000 bytes,
    // a tile averages 20000, and 63 missing ones bring the total to 1660000.
    estimate.bytes = cachedBytes + perTile * missing;
    return estimate;
}

void TileMapCacheService::ClearCache() {
    std::error_code error;
    fs::remove_all(downloadFolderPath_, error);
    // Measured again rather than set to zero, because a failed removal, whose error is ignored,
    // can leave files behind.
    RefreshCacheFileSize();
}

void TileMapCacheService::Dispose() {
    ServiceBase::Dispose();
    // A service disposed before Initializing has no downloader yet.
    if (cacheDownloader_) {
        cacheDownloader_->Dispose();
    }
}

}  // namespace QUVO_Base

/*
 * Works out which tiles cover a square around a point and fetches those without a readable cache
 * file, one after another, in a coroutine. StartDownload sets the busy flag and launches Download,
 * which awaits FetchTile for each tile and ends in Finish, where the outcome event is raised. The
 * flag also carries cancellation: FetchTile throws once it finds it cleared. Because the
 * downloader may be destroyed during a wait, Download and RejectBusy hold a weak pointer to
 * lifetime_ and return without an event once it has expired.
 */
#include "base_map/TileMapCacheDownloader.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <system_error>

#include "platform/core/CompositeFormat.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/ImageCodec.h"
#include "platform/tilemap/TileDownloader.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::array<float, 19> MakeZoomValues() {
    std::array<float, 19> values{};
    double value = 78271.515625;
    for (float& v : values) {
        v = static_cast<float>(value);
        value /= 2;
    }
    return values;
}

}  // namespace

// The initialiser is a constant expression, so the table is filled before any dynamic initialiser
// runs.
const std::array<float, 19> TileMapCacheDownloader::zoomValues = MakeZoomValues();

std::string TileMapCacheDownloader::TileInfo::ToString() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(zoom);
}

TileMapCacheDownloader::~TileMapCacheDownloader() {
    // A download still running ends silently: its task sees the downloader gone when the cancellation reaches it.
    lifetime_.reset();
    // Comes after the reset, so a task resumed from within Dispose already finds lifetime_
    // expired.
    Dispose();
}

int TileMapCacheDownloader::Lon2tile(int zoom, double lon) {
    // Maps longitudes from -180 eastwards to columns from 0: at zoom 15, with 32768 columns,
    // longitude 90 gives 0.75 * 32768 = 24576.
    return static_cast<int>(std::floor((lon / 360 + 0.5) * std::exp2(zoom)));
}

// The Web Mercator row, counted from the north: latitude 0 at zoom 15 gives 0.5 * 32768 = 16384,
// and places further north get smaller rows. The logarithm diverges at the poles, so latitudes
// must stay within the projection's range of about 85.05 degrees either way.
int TileMapCacheDownloader::Lat2tile(int zoom, double lat) {
    const double phi = lat * std::numbers::pi / 180;
    const double sinPhi = std::sin(phi);
    return static_cast<int>(
        std::floor(std::exp2(zoom) * (0.5 - 0.25 * std::log((1 + sinPhi) / (1 - sinPhi)) / std::numbers::pi)));
}

// For 2 km, zoom 15 gives 1 / 2.389 + 1 = 1.42, so w = 1; zoom 16 gives 1.84, so 2; zoom 17 gives
// 2.67, so 3. A zoom outside 0 to 18 makes at() throw.
int TileMapCacheDownloader::SquareHalfWidth(int zoom, float cacheKiloMeter) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<double>(cacheKiloMeter) * 0.5 / zoomValues.at(zoom) + 1));
}

// Each zoom adds (2w + 1) squared tiles: 2 km gives 9 + 25 + 49 = 83 and 5 km gives 25 + 49 + 121
// = 195. The service's estimate uses the same list, so it counts the tiles a download would visit.
std::vector<TileMapCacheDownloader::TileInfo> TileMapCacheDownloader::TileList(double lat, double lon,
                                                                               float cacheKiloMeter, bool writeLog) {
    std::vector<TileInfo> tiles;
    for (const int z : zooms) {
        const float v = zoomValues.at(z);
        const int x0 = Lon2tile(z, lon);
        const int y0 = Lat2tile(z, lat);
        const int w = SquareHalfWidth(z, cacheKiloMeter);
        if (writeLog) {
            platform::EngineLog::Info(
                platform::CompositeFormat("{0},{1},{2},  zoomValue={3}, w={4}", {x0, y0, z, v, w}));
        }
        for (int i = -w; i <= w; ++i) {
            for (int j = -w; j <= w; ++j) {
                tiles.push_back({x0 + i, y0 + j, z});
            }
        }
    }
    return tiles;
}

bool TileMapCacheDownloader::IsReadableTile(const CacheTargetTileMapModel& model, const TileInfo& tile) {
    const auto bytes = model.ReadCachedTile(tile.zoom, tile.x, tile.y);
    // Decoding the whole picture makes a damaged file count as absent, so it is fetched again. It
    // also costs time, which is why Download gives up the frame between cached tiles.
    return bytes && !bytes->empty() && platform::ImageCodec::Decode(*bytes).has_value();
}

void TileMapCacheDownloader::StartDownload(std::shared_ptr<const CacheTargetTileMapModel> targetTileMapMdl, double lat,
                                           double lon, float cacheKiloMeter) {
    if (isDownloading()) {
        // A second start is not queued; its error follows after a short delay instead of arriving
        // inside this call.
        RejectBusy().Forget();
        return;
    }
    // Must precede Download: FetchTile takes a cleared flag for a cancellation and would stop at
    // the first tile.
    SetIsDownloading(true);
    Download(std::move(targetTileMapMdl), TileList(lat, lon, cacheKiloMeter, true)).Forget();
}

platform::Task<> TileMapCacheDownloader::RejectBusy() {
    // This copy lives in the coroutine's own frame, so testing it after the wait touches no member
    // of a downloader that may be gone.
    const std::weak_ptr<bool> alive = lifetime_;
    co_await platform::Delay(0.1);
    if (alive.expired()) {
        co_return;
    }
    const platform::InvalidOperationException error(kBusyMessage);
    platform::EngineLog::Error(std::string("StartDownload:") + error.what());
    Finish(false, std::make_exception_ptr(error));
}

platform::Task<> TileMapCacheDownloader::Download(std::shared_ptr<const CacheTargetTileMapModel> model,
                                                  std::vector<TileInfo> tiles) {
    const std::weak_ptr<bool> alive = lifetime_;
    const auto total = tiles.size();
    std::size_t done = 0;
    bool cancelled = false;
    std::exception_ptr error;
    try {
        // The service passes a null model until its target has been created; throwing inside the
        // try turns that into OnError.
        if (!model) {
            throw platform::NullReferenceException("no download target");
        }
        auto sliceStart = Clock::now();
        for (const TileInfo& tile : tiles) {
            bool fetched = false;
            try {
                fetched = co_await FetchTile(*model, tile);
            } catch (const std::exception& e) {
                // If the downloader is gone, the exception is dropped without a log entry.
                // Otherwise it goes on to the handlers below, so one failed tile ends the whole
                // download.
                if (alive.expired()) {
                    co_return;
                }
                platform::EngineLog::Error(std::string("StartDownload_In:") + e.what());
                throw;
            }
            if (alive.expired()) {
                co_return;
            }
            // Cached tiles count too, so progress covers the full list: after 41 of 83 tiles it is
            // 0.49, however many were fetched.
            ++done;
            InvokeProgress(static_cast<float>(done) / static_cast<float>(total));
            // Checking cached tiles takes no transfer to wait for, so the frame is given up now and then.
            if (fetched) {
                // Waiting for the transfer has already given up the frame, so the time slice
                // starts anew.
                sliceStart = Clock::now();
            } else if (std::chrono::duration<double>(Clock::now() - sliceStart).count() > kSkipSliceSeconds) {
                co_await platform::NextFrame();
                if (alive.expired()) {
                    co_return;
                }
                sliceStart = Clock::now();
            }
        }
        platform::EngineLog::Info(std::to_string(done) + "/" + std::to_string(total));
    } catch (const platform::TaskCanceledException& e) {
        platform::EngineLog::Error(std::string("StartDownload_Cancel1:") + e.what());
        // Both cancellation handlers lead to OnCanceled and stand before the general one, which
        // records an error instead.
        cancelled = true;
    } catch (const platform::OperationCanceledException& e) {
        platform::EngineLog::Error(std::string("StartDownload_Cancel2:") + e.what());
        cancelled = true;
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("StartDownload:") + e.what());
        error = std::current_exception();
    }
    if (alive.expired()) {
        co_return;
    }
    // Called outside the try, so an exception from an outcome handler is not taken for a download
    // error.
    Finish(cancelled, error);
}

platform::Task<bool> TileMapCacheDownloader::FetchTile(const CacheTargetTileMapModel& model, const TileInfo& tile) {
    const std::string path = model.GetDownloadTargetFilePath(tile.zoom, tile.x, tile.y);
    const bool cached = IsReadableTile(model, tile);
    if (!cached) {
        platform::WebRequest request(
            platform::WebRequest::ToAbsoluteUri(model.GetTileMapURL(tile.zoom, tile.x, tile.y)),
            platform::TileDownloader::kDefaultMaxTileBytes);
        request.timeoutSeconds = kRequestTimeoutSeconds;
        // No settling pause: the next tile's transfer starts at once.
        const auto bytes = co_await ExecuteRequestToGetTaskAsync(std::move(request), 0);
        // The flag may have been cleared during the transfer; bytes that arrive after that are not
        // stored. An empty answer stores nothing either, and the tile stays uncached.
        if (isDownloading() && bytes && !bytes->empty()) {
            OnTileStored.Raise(WriteTile(path, *bytes));
        }
    }
    // Tested for cached tiles as well, so a cancellation also ends a run of tiles that need no
    // transfer.
    if (!isDownloading()) {
        throw platform::TaskCanceledException(kCancelMessage);
    }
    // True means that a transfer was awaited, even if its answer was empty.
    co_return !cached;
}

std::int64_t TileMapCacheDownloader::WriteTile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target(path);
    std::error_code sizeError;
    const auto replaced = fs::file_size(target, sizeError);
    // The old size has to be read before the rename replaces the file; a missing file counts as 0.
    // Replacing 3000 bytes by 12000 returns 9000, and a smaller new file gives a negative result.
    const std::int64_t before = sizeError ? 0 : static_cast<std::int64_t>(replaced);
    const fs::path folder = target.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        platform::EngineLog::Info("CreateDirectory:" + folder.string());
        fs::create_directories(folder, error);
        if (error) {
            throw platform::IOException("cannot create the folder " + folder.string() + ": " + error.message());
        }
    }
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and needs no copy.
    fs::path temporary = target;
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested only after close, since buffered bytes may fail to reach the disk as late as that.
    const bool written = static_cast<bool>(out);
    error.clear();
    if (written) {
        fs::rename(temporary, target, error);
    }
    if (!written || error) {
        // The reason is put together first, because the remove below overwrites the error code.
        const std::string why = error ? error.message() : "the file cannot be written";
        fs::remove(temporary, error);
        throw platform::IOException("cannot store the tile " + path + ": " + why);
    }
    return static_cast<std::int64_t>(bytes.size()) - before;
}

void TileMapCacheDownloader::Finish(bool cancelled, const std::exception_ptr& error) {
    // Cleared before the event is raised, so a handler can start the next download without being
    // rejected as busy.
    SetIsDownloading(false);
    CancelDownload();
    if (cancelled) {
        InvokeCanceled();
    } else if (error) {
        InvokeError(error);
    } else {
        InvokeCompleted(true);
    }
}

}  // namespace QUVO_Base

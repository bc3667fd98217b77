/*
 * Hands out map tiles by position, creating and loading them on first demand, and decides what
 * happens when a download ends. A tile goes from None to Loading, then to Loaded or Error; a later
 * request for a failed tile may start it again. The list and the index hold the same tiles and
 * must change together. BeginFrame has to come before the frame's other calls, because retry times
 * and the order of removal rest on its clock.
 */
#include "platform/tilemap/TileManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineLog.h"

namespace platform {
namespace {

constexpr long kNotFound = 404;

}  // namespace

TileManager::~TileManager() { Clear(); }

std::uint64_t TileManager::Key(int zoom, int x, int y) {
    // Zoom sits from bit 48 up, x in bits 24 to 47 and y in bits 0 to 23, so x and y must be at
    // least 0 and below 2^24. Outside that range the fields overlap and different tiles could
    // share a key.
    return (static_cast<std::uint64_t>(zoom) << 48) | (static_cast<std::uint64_t>(x) << 24) |
           static_cast<std::uint64_t>(y);
}

std::shared_ptr<MapTile> TileManager::Find(int zoom, int x, int y) const {
    const auto it = index_.find(Key(zoom, x, y));
    return it == index_.end() ? nullptr : it->second;
}

void TileManager::BeginFrame(double time, std::int64_t frame) {
    time_ = time;
    frame_ = frame;
}

std::shared_ptr<MapTile> TileManager::Require(int zoom, int x, int y, const std::string& urlTemplate) {
    std::lock_guard guard(lock_);
    auto tile = Find(zoom, x, y);
    if (!tile) {
        tile = std::make_shared<MapTile>(zoom, x, y);
        tile->url = TileProvider::FormatUrl(urlTemplate, zoom, x, y);
        tiles_.push_back(tile);
        index_[Key(zoom, x, y)] = tile;
    }
    tile->lastUsedFrame = frame_;
    const bool retryDue = tile->status == TileStatus::Error && tile->retryable && time_ >= tile->retryAt;
    if (tile->status == TileStatus::None || retryDue) {
        BeginLoad(tile);
    }
    return tile;
}

void TileManager::BeginLoad(const std::shared_ptr<MapTile>& tile) {
    // Set before handlers and the hook run, so asking for the same tile from inside them does not
    // start a second load.
    tile->status = TileStatus::Loading;
    OnPrepareDownloadTile.Raise(tile);
    if (hook_) {
        hook_(tile);
    } else {
        StartDownloadTile(tile);
    }
}

void TileManager::StartDownloadTile(const std::shared_ptr<MapTile>& tile) {
    tile->status = TileStatus::Loading;
    auto request = std::make_shared<TileRequest>(tile->url);
    // The tile owns the request, so a shared pointer captured here would form a cycle and keep
    // both alive.
    request->OnComplete.Subscribe(
        [this, weakTile = std::weak_ptr<MapTile>(tile)](TileRequest& done) { OnDownloaded(done, weakTile); });
    tile->request = request;
    downloader_.Enqueue(std::move(request));
}

void TileManager::OnDownloaded(TileRequest& request, const std::weak_ptr<MapTile>& weakTile) {
    const auto tile = weakTile.lock();
    // Someone else may still hold a tile that was dropped from the list; its late picture is
    // ignored.
    if (!tile || tile->status == TileStatus::Disposed) {
        return;
    }
    tile->request.reset();
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!request.error().empty() || request.bytesDownloaded() <= 0 || !request.LoadImageIntoTexture(*texture)) {
        Fail(*tile, request);
        OnTileChanged.Raise();
        return;
    }
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->name = tile->url;
    tile->texture = std::move(texture);
    tile->status = TileStatus::Loaded;
    tile->failedAttempts = 0;
    failing_ = false;
    OnTileChanged.Raise();
}

void TileManager::Fail(MapTile& tile, const TileRequest& request) {
    tile.status = TileStatus::Error;
    // Areas the service has no picture for answer 404; asking again would not change that.
    if (request.responseCode() == kNotFound) {
        tile.retryable = false;
        return;
    }
    // The transfer itself succeeded, but the body was empty or could not be decoded, so the tile
    // is not asked for again.
    if (request.error().empty()) {
        tile.retryable = false;
        WarnOnce("a map tile is not a picture: " + request.url());
        return;
    }
    ++tile.failedAttempts;
    // The pauses are 2, 4, 8, 16 and 32 seconds; the sixth failure would give 64 and is capped at
    // 60.
    const double pause = kFirstRetrySeconds * std::pow(2.0, tile.failedAttempts - 1);
    tile.retryAt = time_ + std::min(pause, kMaxRetrySeconds);
    WarnOnce(request.error());
}

void TileManager::WarnOnce(const std::string& why) {
    if (failing_) {
        return;
    }
    failing_ = true;
    EngineLog::Warning("Map tiles cannot be loaded (" + why + "); the map shows what it has and tries again later.");
}

void TileManager::DropUnused() {
    std::lock_guard guard(lock_);
    if (tiles_.size() <= maxTiles) {
        return;
    }
    // A copy, because Remove erases from tiles_ during the walk.
    auto candidates = tiles_;
    // The list may stay above its limit: with 300 tiles, a limit of 256 and 280 shown now, 20 go
    // and 280 remain.
    std::erase_if(candidates, [this](const auto& tile) { return tile->lastUsedFrame >= frame_; });
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a->lastUsedFrame < b->lastUsedFrame; });
    for (const auto& tile : candidates) {
        if (tiles_.size() <= maxTiles) {
            break;
        }
        Remove(tile);
    }
}

void TileManager::Remove(const std::shared_ptr<MapTile>& tile) {
    tile->Dispose();
    index_.erase(Key(tile->zoom(), tile->x(), tile->y()));
    // The argument must not refer to an element of tiles_ itself, since erasing moves elements
    // while they are compared with it.
    std::erase(tiles_, tile);
}

void TileManager::Clear() {
    std::lock_guard guard(lock_);
    for (const auto& tile : tiles_) {
        tile->Dispose();
    }
    tiles_.clear();
    index_.clear();
}

}  // namespace platform

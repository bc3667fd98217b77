/*
 * Stands between the tile map and its downloader through the download hook. A tile found in the
 * cache is filled and marked loaded at once; any other is announced, remembered and passed to the
 * normal download. Each change of tiles then settles the remembered ones, and their outcomes drive
 * the two flags behind isShowingStoredMap.
 */
#include "base_map/MapTileCacheLoader.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"

namespace QUVO_Base {

void MapTileCacheLoader::Start() {
    platform::TileMap* tileMap = sceneObject().GetComponent<platform::TileMap>();
    // A tile map on the same object is preferred over the shared instance.
    map = tileMap != nullptr ? tileMap : platform::TileMap::instance();
    if (!map) {
        return;
    }
    map->tileManager().SetDownloadHook([this](const TilePtr& tile) { OnStartDownloadTileM(tile); });
    tileChanged_ = map->tileManager().OnTileChanged.Subscribe([this] { OnTileChanged(); });
}

void MapTileCacheLoader::OnDestroy() {
    // The hook and the subscription both capture this, so they must be gone before the component
    // is.
    if (platform::TileMap* tileMap = map.Get()) {
        tileMap->tileManager().ClearDownloadHook();
        tileMap->tileManager().OnTileChanged.Unsubscribe(tileChanged_);
    }
    map = nullptr;
}

void MapTileCacheLoader::OnStartDownloadTileM(const TilePtr& tile) {
    if (IsEnabled && TryLoadFromCache(tile)) {
        OnLoadedFromCache.Raise(tile);
        return;
    }
    OnStartDownloadTile.Raise(tile);
    // Remembered before the download starts, so a change reported during that call already finds
    // the tile in the list.
    downloading_.push_back(tile);
    map->tileManager().StartDownloadTile(tile);
}

bool MapTileCacheLoader::TryLoadFromCache(const TilePtr& tile) {
    if (!TryLoadFromFileCache(tile)) {
        return false;
    }
    tile->MarkLoaded();
    // The tile is not added to downloading_, so being loaded from disk is not taken for a working
    // connection.
    servedFromCache_ = true;
    if (platform::TileMap* tileMap = map.Get()) {
        tileMap->Redraw();
    }
    return true;
}

bool MapTileCacheLoader::TryLoadFromFileCache(const TilePtr& tile) {
    if (!targetTileMapMdl) {
        return false;
    }
    const auto bytes = targetTileMapMdl->ReadCachedTile(tile->zoom(), tile->x(), tile->y());
    // A file that does not decode is downloaded again.
    if (!bytes || !LoadTile(tile, *bytes)) {
        return false;
    }
    OnLoadedFromFileCache.Raise(tile);
    return true;
}

bool MapTileCacheLoader::LoadTile(const TilePtr& tile, std::span<const std::uint8_t> bytes) {
    auto texture = std::make_shared<platform::Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) {
        return false;
    }
    texture->wrapMode = platform::TextureWrapMode::Clamp;
    texture->name = tile->url;
    // Assigned only after decoding succeeded, so the download that follows a failure starts from
    // an untouched tile.
    tile->texture = std::move(texture);
    return true;
}

void MapTileCacheLoader::OnTileChanged() {
    std::erase_if(downloading_, [this](const std::weak_ptr<platform::MapTile>& weak) {
        const auto tile = weak.lock();
        if (!tile || tile->status == platform::TileStatus::Disposed) {
            return true;
        }
        if (tile->status == platform::TileStatus::Loaded) {
            // One successful download clears both flags, so after a later failure the stored map
            // is reported only once another tile comes from the cache.
            downloadsFailing_ = false;
            servedFromCache_ = false;
            return true;
        }
        if (tile->status == platform::TileStatus::Error) {
            // Only a failed connection or time-out is retried; an answer without a picture says nothing of it.
            downloadsFailing_ = downloadsFailing_ || tile->retryable;
            return true;
        }
        return false;
    });
}

}  // namespace QUVO_Base

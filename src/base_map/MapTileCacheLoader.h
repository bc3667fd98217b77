#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base_map/CacheTargetTileMapModel.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tilemap/MapTile.h"
#include "platform/tilemap/TileMap.h"
#include "shell/TileMapType.h"

namespace QUVO_Base {

// Serves base tiles from the offline cache: beside the tile map, it takes every tile the map would download and
// gives it the cached picture when the cache holds one that decodes; any other tile goes to the map's own download.
// It also tells when the map is showing stored tiles because its downloads fail.
class MapTileCacheLoader : public platform::Component {
  public:
    using TilePtr = std::shared_ptr<platform::MapTile>;

    platform::Event<const TilePtr&> OnLoadedFromCache;
    platform::Event<const TilePtr&> OnLoadedFromFileCache;
    platform::Event<const TilePtr&> OnStartDownloadTile;

    // The base map kind the cache holds and where its files are.
    TileMapType targetMapType = TileMapType::Chiriin;
    std::shared_ptr<const CacheTargetTileMapModel> targetTileMapMdl;
    // Serve from the cache; the map controller sets it when the base map kind changes.
    bool IsEnabled = false;

    bool TryLoadFromCache(const TilePtr& tile);
    bool TryLoadFromFileCache(const TilePtr& tile);

    // The map's last download failed for want of a connection and it shows tiles from the cache since; a
    // download that succeeds ends it.
    bool isShowingStoredMap() const { return IsEnabled && downloadsFailing_ && servedFromCache_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnStartDownloadTileM(const TilePtr& tile);
    // False when the bytes are no picture: the tile is left as it was.
    bool LoadTile(const TilePtr& tile, std::span<const std::uint8_t> bytes);
    void OnTileChanged();

    platform::Ref<platform::TileMap> map;
    platform::EventToken tileChanged_{};
    // Tiles handed to the map's download whose outcome is not known yet.
    std::vector<std::weak_ptr<platform::MapTile>> downloading_;
    bool downloadsFailing_ = false;
    bool servedFromCache_ = false;
};

}  // namespace QUVO_Base

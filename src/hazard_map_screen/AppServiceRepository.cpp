/*
 * Builds the services of a run: the scene status from the stored settings first, then the tile
 * cache. The values given for this run are set on the finished status, so they win over the ones
 * it was built with.
 */
#include "hazard_map_screen/AppServiceRepository.h"

#include "base_map/TileMapDefine.h"
#include "shell/LogService.h"

namespace QUVO_Base {

void AppServiceRepository::Initialize() {
    PelmoLib::LogService::Log("SceneStatusRepository:Init");
    sceneStatusRepo_ = std::make_unique<SceneStatusRepository>(*settings_, startLocation_);
    if (runStart_.location) {
        sceneStatusRepo_->CurrentLocation().SetValue(*runStart_.location);
    }
    if (runStart_.zoom) {
        sceneStatusRepo_->mapZoom().SetValue(*runStart_.zoom);
    }
    if (runStart_.splitType) {
        sceneStatusRepo_->winSplitType = *runStart_.splitType;
    }
    tileMapCacheSvs_ = std::make_unique<TileMapCacheService>(persistentDataPath_, web_);
    tileMapCacheSvs_->Initialize();
    // The offline cache always holds the pale road map.
    tileMapCacheSvs_->CreateTargetTileMapInfo(TileMapDefine::GetTileMapProviderUrl(TileMapType::Chiriin), "{zoom}",
                                              "{x}", "{y}");
}

// The check lets this run when Initialize was not called or threw before the cache was made.
void AppServiceRepository::Dispose() {
    if (tileMapCacheSvs_) {
        tileMapCacheSvs_->Dispose();
    }
}

}  // namespace QUVO_Base

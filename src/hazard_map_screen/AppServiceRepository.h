#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base_map/TileMapCacheService.h"
#include "platform/core/math/Vector2.h"
#include "platform/services/IPersistentSettings.h"
#include "platform/services/IWebRequestService.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// The application services, one set per run.
class AppServiceRepository {
  public:
    // A start for this run that replaces the stored location (longitude, latitude) and zoom.
    struct RunStart {
        std::optional<platform::Vector2> location;
        std::optional<float> zoom;
        std::optional<WindowSplitType> splitType;
    };

    // The tile cache lives in the persistent data folder and downloads through web.
    AppServiceRepository(std::shared_ptr<platform::IPersistentSettings> settings, platform::Vector2 startLocation,
                         RunStart runStart, std::string persistentDataPath,
                         std::shared_ptr<platform::IWebRequestService> web)
        : settings_(std::move(settings)),
          startLocation_(startLocation),
          runStart_(runStart),
          persistentDataPath_(std::move(persistentDataPath)),
          web_(std::move(web)) {}

    // Creates the scene status from the stored values and the run's start, then the tile cache service aimed at the
    // pale map; an error reaches the caller.
    void Initialize();
    // Cancels the tile cache's download.
    void Dispose();

    // Null until Initialize().
    SceneStatusRepository* SceneStatusRepo() const { return sceneStatusRepo_.get(); }
    TileMapCacheService* TileMapCacheSvs() const { return tileMapCacheSvs_.get(); }

  private:
    std::shared_ptr<platform::IPersistentSettings> settings_;
    platform::Vector2 startLocation_;
    RunStart runStart_;
    std::string persistentDataPath_;
    std::shared_ptr<platform::IWebRequestService> web_;
    std::unique_ptr<SceneStatusRepository> sceneStatusRepo_;
    std::unique_ptr<TileMapCacheService> tileMapCacheSvs_;
};

}  // namespace QUVO_Base

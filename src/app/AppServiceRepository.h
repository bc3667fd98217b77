#pragma once

#include <memory>
#include <optional>

#include "platform/core/math/Vector2.h"
#include "platform/services/IPersistentSettings.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// The application services, one set per run.
class AppServiceRepository {
  public:
    // A start for this run that replaces the stored location (longitude, latitude) and zoom.
    struct RunStart {
        std::optional<platform::Vector2> location;
        std::optional<float> zoom;
    };

    AppServiceRepository(std::shared_ptr<platform::IPersistentSettings> settings, platform::Vector2 startLocation,
                         RunStart runStart = {})
        : settings_(std::move(settings)), startLocation_(startLocation), runStart_(runStart) {}

    // Creates the scene status from the stored values and the run's start; an error reaches the caller.
    void Initialize();

    // Null until Initialize().
    SceneStatusRepository* SceneStatusRepo() const { return sceneStatusRepo_.get(); }

  private:
    std::shared_ptr<platform::IPersistentSettings> settings_;
    platform::Vector2 startLocation_;
    RunStart runStart_;
    std::unique_ptr<SceneStatusRepository> sceneStatusRepo_;
};

}  // namespace QUVO_Base

#pragma once

#include <memory>

#include "platform/core/math/Vector2.h"
#include "platform/services/IPersistentSettings.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// The application services, one set per run.
class AppServiceRepository {
  public:
    AppServiceRepository(std::shared_ptr<platform::IPersistentSettings> settings, platform::Vector2 startLocation)
        : settings_(std::move(settings)), startLocation_(startLocation) {}

    // Creates the scene status from the stored values; an error reaches the caller.
    void Initialize();

    // Null until Initialize().
    SceneStatusRepository* SceneStatusRepo() const { return sceneStatusRepo_.get(); }

  private:
    std::shared_ptr<platform::IPersistentSettings> settings_;
    platform::Vector2 startLocation_;
    std::unique_ptr<SceneStatusRepository> sceneStatusRepo_;
};

}  // namespace QUVO_Base

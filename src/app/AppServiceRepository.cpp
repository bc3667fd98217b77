/*
 * Creates the scene status from the stored settings, then lets the run's own location and zoom,
 * each optional and independent of the other, replace its values.
 */
#include "app/AppServiceRepository.h"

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
}

}  // namespace QUVO_Base

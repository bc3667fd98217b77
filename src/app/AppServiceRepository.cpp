#include "app/AppServiceRepository.h"

#include "shell/LogService.h"

namespace QUVO_Base {

void AppServiceRepository::Initialize() {
    PelmoLib::LogService::Log("SceneStatusRepository:Init");
    sceneStatusRepo_ = std::make_unique<SceneStatusRepository>(*settings_, startLocation_);
}

}  // namespace QUVO_Base

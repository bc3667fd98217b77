#include "app/HazardMapScreenPresenter.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/CompositeFormat.h"

namespace QUVO_Base {

using PelmoLib::Localize::LocalizeResourceRepository;

void HazardMapScreenPresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation,
                                          bool canOperation) {
    ScenePresenter::StartScene(position, rotation, canOperation);
    SceneStatusRepository& status = *appSvsRepo->SceneStatusRepo();
    const auto menu = static_cast<std::size_t>(status.hazardMenuNum);
    titleText->text =
        menu < menuTitleKeys.size() ? LocalizeResourceRepository::Instance().GetString(menuTitleKeys[menu]) : "";
    statusText->text = StatusLine(status);
    hazardMapWindow->SetVisibility(true);
}

void HazardMapScreenPresenter::EndScene() {
    ScenePresenter::EndScene();
    SaveStatus();
}

std::string HazardMapScreenPresenter::StatusLine(SceneStatusRepository& status) {
    const platform::Vector2 location = status.CurrentLocation().Value();
    return platform::CompositeFormat("{0:0.00000}, {1:0.00000} / {2:0.#}",
                                     {location.x, location.y, status.mapZoom().Value()});
}

void HazardMapScreenPresenter::OnApplicationPause(bool paused) {
    if (paused) {
        SaveStatus();
    }
}

void HazardMapScreenPresenter::SaveStatus() {
    if (auto* status = appSvsRepo ? appSvsRepo->SceneStatusRepo() : nullptr) {
        status->SavePersistentStatus();
    }
}

}  // namespace QUVO_Base

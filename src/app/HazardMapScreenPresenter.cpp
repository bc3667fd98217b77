#include "app/HazardMapScreenPresenter.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/CompositeFormat.h"
#include "shell/LogService.h"

namespace QUVO_Base {

using PelmoLib::Localize::LocalizeResourceRepository;

void HazardMapScreenPresenter::Inject(platform::Container& container) {
    appSvsRepo = container.Resolve<AppServiceRepository>();
    const auto platform = container.Resolve<AppPlatformContext>();
    deviceBinding_ = std::make_unique<HazardMapDeviceBinding>(container.Resolve<DevicesServiceRepository>(),
                                                              platform->dialogs, platform->systemInfo);
}

void HazardMapScreenPresenter::Initializing() {
    ScenePresenter::Initializing();
    deviceBinding_->Initialize();
}

void HazardMapScreenPresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation,
                                          bool canOperation) {
    ScenePresenter::StartScene(position, rotation, canOperation);
    SceneStatusRepository& status = *appSvsRepo->SceneStatusRepo();
    const auto menu = static_cast<std::size_t>(status.hazardMenuNum);
    titleText->text =
        menu < menuTitleKeys.size() ? LocalizeResourceRepository::Instance().GetString(menuTitleKeys[menu]) : "";
    SetVisibility(true);
    ShowTileMapType(status.tileMapType);
    BindMap(status);
    if (mapLayerBinding) {
        mapLayerBinding->StartScene(status);
    }
    deviceBinding_->StartScene(status);
}

void HazardMapScreenPresenter::EndScene() {
    ScenePresenter::EndScene();
    if (mapLayerBinding) {
        mapLayerBinding->EndScene();
    }
    mapBindings_.Clear();
    deviceBinding_->EndScene();
    SaveStatus();
    SetVisibility(false);
}

void HazardMapScreenPresenter::SetVisibility(bool visibility) {
    hazardMapWindow->SetVisibility(visibility);
    mapWindow->SetVisibility(visibility);
}

void HazardMapScreenPresenter::BindMap(SceneStatusRepository& status) {
    mapBindings_.Add(mapWindow->OnLocationChanged.SubscribeScoped(
        [&status](platform::Vector2 location) { status.CurrentLocation().SetValue(location); }));
    mapBindings_.Add(
        mapWindow->OnZoomChanged.SubscribeScoped([&status](float zoom) { status.mapZoom().SetValue(zoom); }));
    mapBindings_.Add(status.CurrentLocation().Subscribe([this, &status](platform::Vector2 location) {
        mapWindow->SetLocation(location);
        statusText->text = StatusLine(status);
    }));
    mapBindings_.Add(status.mapZoom().Subscribe([this, &status](float zoom) {
        mapWindow->SetZoom(zoom);
        statusText->text = StatusLine(status);
    }));
}

// A base map that cannot be set up (string tables missing) leaves the map empty; the screen still works.
void HazardMapScreenPresenter::ShowTileMapType(TileMapType mapType) {
    try {
        mapWindow->ChangeTileMapType(mapType);
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError(std::string("HazardMapScreenPresenter:ChangeTileMapType:") + e.what());
    }
}

std::string HazardMapScreenPresenter::StatusLine(SceneStatusRepository& status) {
    const platform::Vector2 location = status.CurrentLocation().Value();
    return platform::CompositeFormat("{0:0.00000}, {1:0.00000} / {2:0.#}",
                                     {location.x, location.y, status.mapZoom().Value()});
}

void HazardMapScreenPresenter::Update() {
    if (IsSceneStarted()) {
        deviceBinding_->Update();
    }
}

void HazardMapScreenPresenter::OnApplicationPause(bool paused) {
    if (IsSceneStarted()) {
        deviceBinding_->OnApplicationPause(paused);
    }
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

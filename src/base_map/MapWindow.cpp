/*
 * Connects the window's controls to the tile map controller and passes the controller's events on
 * under the window's own. Awake needs tileMapCtrl set, since it initialises the controller and
 * subscribes to it. Changing the map type registers the tile providers the first time and then
 * switches between them, and the chosen type also decides the credit text and link. Showing and
 * hiding the window switches the separate map object on and off with it.
 */
#include "base_map/MapWindow.h"

#include "base_map/TileMapDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

void MapWindow::Awake() {
    WindowBase::Awake();
    // Initialised before the subscriptions, so events raised while the controller sets itself up
    // are not passed on.
    tileMapCtrl->Initialize();
    subscriptions_.Add(tileMapCtrl->OnLocationChanged.SubscribeScoped(
        [this](platform::Vector2 location) { OnLocationChanged.Raise(location); }));
    subscriptions_.Add(tileMapCtrl->OnZoomChanged.SubscribeScoped([this](float zoom) { OnZoomChanged.Raise(zoom); }));
    subscriptions_.Add(tileMapCtrl->OnOperationChanged.SubscribeScoped(
        [this](bool operating) { OnOperationChanged.Raise(operating); }));
}

void MapWindow::ChangeTileMapType(TileMapType mapType) {
    CreateMapsProvider();
    if (platform::Text* credit = txtMapCredit.Get()) {
        credit->text = TileMapDefine::GetCredit(mapType);
    }
    tileMapCtrl->ChangeProviders(mapType);
    // Set last, so currMapType keeps the former type if the controller throws while switching.
    currMapType_ = mapType;
}

void MapWindow::CreateMapsProvider() {
    // Providers are added once per window; the flag is set after the loop, so a failed
    // registration is tried again on the next change.
    if (isCreateMaps) {
        return;
    }
    for (const TileMapType member : {TileMapType::Chiriin, TileMapType::Photo}) {
        tileMapCtrl->AddMapsProvider(member, TileMapDefine::GetTileMapProviderUrl(member));
    }
    isCreateMaps = true;
}

// The fraction is dropped before the step, so the buttons land on whole levels: from 16.7, in goes
// to 17 and out goes to 15.
void MapWindow::OnZoomInBtnClicked() { tileMapCtrl->SetZoom(static_cast<float>(static_cast<int>(Zoom()) + 1)); }

void MapWindow::OnZoomOutBtnClicked() { tileMapCtrl->SetZoom(static_cast<float>(static_cast<int>(Zoom()) - 1)); }

void MapWindow::UpdateGyro(platform::Quaternion localRotation) {
    platform::SceneObject* marker = tileMapCtrl->locationIcon.Get();
    if (marker == nullptr) {
        return;
    }
    // Only the yaw is replaced; the marker's own tilt about the other two axes is kept.
    platform::Vector3 angles = marker->transform().localEulerAngles();
    angles.y = localRotation.eulerAngles().y;
    marker->transform().SetLocalEulerAngles(angles);
}

float MapWindow::Distance() const {
    const platform::SceneObject* marker = tileMapCtrl->locationIcon.Get();
    return marker ? marker->transform().localEulerAngles().y : 0.0f;
}

void MapWindow::OnMapCreditClicked(platform::BaseEventData&) {
    try {
        const std::string url = TileMapDefine::GetCreditUrl(currMapType_);
        if (openUrl && !url.empty()) {
            openUrl(url);
        }
    } catch (const std::exception&) {
        // A credit without a usable link does nothing.
    }
}

void MapWindow::SetChacheTargetTileMapInfo(TileMapType targetMapType,
                                           std::shared_ptr<const CacheTargetTileMapModel> mdl) {
    MapTileCacheLoader& loader = *tileMapCtrl->cacheLoader;
    loader.targetMapType = targetMapType;
    // Only what the cache holds is exchanged here; whether the loader serves it still depends on
    // its IsEnabled flag.
    loader.targetTileMapMdl = std::move(mdl);
}

void MapWindow::Appeared() {
    // The map object is activated first, so the corner update and coordinate request below work on
    // a running map.
    tileMapCtrl->sceneObject().SetActive(true);
    WindowBase::Appeared();
    tileMapCtrl->UpdateCorners();
    tileMapCtrl->RefreshCoordinateRequest();
}

void MapWindow::DisAppeared() {
    WindowBase::DisAppeared();
    tileMapCtrl->sceneObject().SetActive(false);
}

void MapWindow::LateUpdate() {
    WindowBase::LateUpdate();
    const platform::Camera* main = windowCamera.Get();
    if (main == nullptr) {
        return;
    }
    // Runs in the late step, after MapViewFitter has set the main camera's size in Update, so the
    // other cameras follow a resize within the same frame.
    for (const auto& other : otherCameras) {
        if (platform::Camera* camera = other.Get()) {
            camera->orthographicSize = main->orthographicSize;
        }
    }
}

}  // namespace QUVO_Base

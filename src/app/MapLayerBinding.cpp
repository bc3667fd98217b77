/*
 * Connects the layer presenter with the map, the optional camera view, the legend and the name
 * panel. Requests for layers only set a flag, which Update turns into a ChangeLayers call; the
 * presenter's events come back through the handlers registered in DispatchEvents. A non-null
 * status_ marks the screen as started. Inject must run before Initializing, which uses the
 * presenter created there.
 */
#include "app/MapLayerBinding.h"

#include <optional>

#include "layer_presentation/CoordinateUtils.h"
#include "localisation/LocalizeService.h"
#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

void MapLayerBinding::Inject(platform::Container& container) {
    hzLyrPresenter_ = &sceneObject().AddComponent<HazardLayerPresenter>();
    container.InjectInto(*hzLyrPresenter_);
}

void MapLayerBinding::Initializing() {
    hzLyrPresenter_->Initialize();
    mapContainerPresenter_ = std::make_shared<HazardLayerContainerPresenter>(areaContainer.Get(), iconContainer.Get());
    hzLyrPresenter_->AddHazardLayerContainer(mapContainerPresenter_, mapWindow->tileMapUpdateSubject());
    if (arWindow) {
        arContainerPresenter_ = std::make_shared<HazardLayerContainerPresenter>(arWindow->hazardAreaContainer.Get(),
                                                                                arWindow->hazardIconContainer.Get());
        hzLyrPresenter_->AddHazardLayerContainer(arContainerPresenter_, *arWindow);
    }
}

void MapLayerBinding::Awake() {
    PresenterBase::Awake();
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

void MapLayerBinding::UpdateObserver() {
    if (status_ != nullptr) {
        // Only a mark: several requests before the next Update end in one rebuild.
        isChangeLayersPending_ = !layerIds.empty();
    }
}

void MapLayerBinding::OnDestroy() {
    PelmoLib::Localize::LocalizeService::RemoveObserver(this);
    // The container presenter is null if Initializing never ran, so it is checked along with the
    // window.
    if (mapContainerPresenter_ != nullptr && mapWindow && mapWindow->tileMapCtrl) {
        mapWindow->tileMapUpdateSubject().RemoveObserver(*mapContainerPresenter_);
    }
    if (arContainerPresenter_ != nullptr && arWindow) {
        arWindow->RemoveObserver(*arContainerPresenter_);
    }
}

void MapLayerBinding::StartScene(SceneStatusRepository& status) {
    Initialize();
    // Set before any subscription is made, since the handlers read the zoom and location through
    // it.
    status_ = &status;
    // The map-only screen shows the direction on the map itself.
    iconNamePanel->SetIsDistanseArrowVisible(status.winSplitType != WindowSplitType::Full_Map);
    if (arWindow) {
        arWindow->SetFloodDepthAreaMode(false);
    }
    DispatchEvents();
    // A new location from elsewhere than the map's own operation (a position fix) rebuilds the layers around it, which
    // also re-places them in the camera view.
    subscriptions_.Add(status.CurrentLocation().Subscribe([this](platform::Vector2 location) {
        // The first location is only recorded, as there is none to compare with. For the locations
        // A, A, B only B counts as a move. During a map operation nothing is rebuilt here;
        // OnMapOperationChanged does that when the operation ends.
        const bool moved = layersLocation_ && *layersLocation_ != location;
        layersLocation_ = location;
        if (moved && !mapWindow->isMapOperation()) {
            UpdateLayerArea();
        }
    }));
    isChangeLayersPending_ = !layerIds.empty();
}

void MapLayerBinding::ShowOnly(HazardLayerId layerId) {
    layerIds = {layerId};
    // Before the screen has started the layer is only stored, and StartScene raises the flag
    // itself.
    isChangeLayersPending_ = status_ != nullptr;
}

void MapLayerBinding::EndScene() {
    isChangeLayersPending_ = false;
    // Cleared before the layers are removed, so that events raised by the removal no longer reach
    // the handlers.
    subscriptions_.Clear();
    hzLyrPresenter_->RemoveAllLayer();
    legendCtrl->LoadLegendImage("");
    SetIconNamePanelInfo("", 0, 0, false);
    status_ = nullptr;
    // Makes the next start record its first location afresh instead of taking it for a move.
    layersLocation_.reset();
}

void MapLayerBinding::Update() {
    if (status_ == nullptr) {
        return;
    }
    if (isChangeLayersPending_) {
        // Reset before the call, so that a request raised while the change begins is kept for the
        // next frame.
        isChangeLayersPending_ = false;
        hzLyrPresenter_->ChangeLayers(layerIds, mapWindow->MapDisplayArea(), status_->mapZoom().Value(), std::nullopt)
            .Forget();
    }
    // Done every frame, so distance and direction follow the location and the map's heading
    // without events of their own.
    UpdateSelectedIconInfo();
}

void MapLayerBinding::DispatchEvents() {
    // All subscriptions go into subscriptions_, which EndScene clears, so a later StartScene can
    // register again without doubling the handlers.
    subscriptions_.Add(
        mapWindow->OnOperationChanged.SubscribeScoped([this](bool isOpe) { OnMapOperationChanged(isOpe); }));
    subscriptions_.Add(hzLyrPresenter_->OnHazardLayerTypeChanged.SubscribeScoped(
        [this](HazardLayerType type) { OnHazardLayerTypeChanged(type); }));
    subscriptions_.Add(hzLyrPresenter_->OnAreaCategoryChanged.SubscribeScoped(
        [this](HazardCategoryId categoryId) { OnLayerCategoryChanged(categoryId); }));
    subscriptions_.Add(hzLyrPresenter_->OnHazardLayerUpdated.SubscribeScoped([this] { OnHazardLayerUpdated(); }));
    subscriptions_.Add(hzLyrPresenter_->OnIconSelected.SubscribeScoped(
        [this](const std::shared_ptr<HazardLayerPresenter::SelectIconInfo>&) { UpdateSelectedIconInfo(); }));
}

// Hidden while the map moves; rebuilt for the new area when the user lets go.
void MapLayerBinding::OnMapOperationChanged(bool isOpe) {
    // Hides at the end of an operation too: the layers stay hidden until OnHazardLayerUpdated
    // shows them.
    hzLyrPresenter_->SetHazardLayerVisibility(false);
    if (!isOpe) {
        UpdateLayerArea();
    }
}

// Only showing hidden layers asks the views to draw every layer. An update that ends after another one has shown
// them again (an area update that overtook a change of layers) would leave its new layers undrawn, so hide first.
void MapLayerBinding::OnHazardLayerUpdated() {
    hzLyrPresenter_->SetHazardLayerVisibility(false);
    hzLyrPresenter_->SetHazardLayerVisibility(!mapWindow->isMapOperation());
    UpdateSelectedIconInfo();
}

void MapLayerBinding::OnHazardLayerTypeChanged(HazardLayerType type) {
    if (arWindow) {
        // Every other layer type switches the mode off again.
        arWindow->SetFloodDepthAreaMode(type == HazardLayerType::FloodDepthArea);
    }
    legendCtrl->LoadLegendImage(hzLyrPresenter_->legendFileName());
}

// The camera view's flood-depth display shows the category found under the map's centre.
void MapLayerBinding::OnLayerCategoryChanged(HazardCategoryId categoryId) {
    platform::EngineLog::Info("OnLayerCategoryChanged:" + categoryId.ToString());
    if (!arWindow) {
        return;
    }
    if (const auto model = hzLyrPresenter_->currentFloodDepthModel()) {
        arWindow->SetFloodDepthInfo(FloodDepthInfo{model->infos(), model->depth});
    } else {
        // Without a flood-depth model the previous depth is withdrawn, so no outdated value stays.
        arWindow->SetFloodDepthInfo(std::nullopt);
    }
}

void MapLayerBinding::UpdateLayerArea() {
    // Needs a started screen, as status_ is not checked. Its callers are handlers that EndScene
    // unsubscribes before it clears status_.
    hzLyrPresenter_->UpdateArea(mapWindow->MapDisplayArea(), status_->mapZoom().Value()).Forget();
}

// The direction is the great-circle bearing relative to the heading the map shows.
void MapLayerBinding::UpdateSelectedIconInfo() {
    const auto& selected = hzLyrPresenter_->selectedIcon();
    if (selected == nullptr || status_ == nullptr) {
        SetIconNamePanelInfo("", 0, 0, false);
        return;
    }
    const platform::Vector2 current = status_->CurrentLocation().Value();
    const platform::Vector2 target = selected->mdl->lonLat;
    const float distance = CoordinateUtils::CalcDistance(current.x, current.y, target.x, target.y);
    const float direction =
        CoordinateUtils::CalcDirection(current.x, current.y, target.x, target.y, mapWindow->Distance());
    // The cast drops the fraction: 149.9 is passed on as 149. The panel is selectable only if the
    // facility has information to show.
    SetIconNamePanelInfo(selected->mdl->title, static_cast<int>(distance), direction, !selected->mdl->IsInfoEmpty());
}

void MapLayerBinding::SetIconNamePanelInfo(const std::string& name, int distance, float direction, bool canSelectable) {
    iconNamePanel->SetIconName(name);
    iconNamePanel->SetDistance(distance, direction);
    iconNamePanel->SetCanSelectable(canSelectable);
    // A selected facility whose title is empty hides the panel as well.
    iconNamePanel->sceneObject().SetActive(!name.empty());
}

}  // namespace QUVO_Base

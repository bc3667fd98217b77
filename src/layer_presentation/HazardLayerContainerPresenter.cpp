/*
 * Passes layer models, removals and converter deliveries on to one view's pair of containers, and
 * keeps the set of layers that a delivery concerns. A refresh stores that set and then raises
 * OnRefreshRequest; a later UpdateCoordinates hands the stored set to both containers. A delivery
 * does not reset the set, so it stays in force until the next request or showing replaces it.
 */
#include "layer_presentation/HazardLayerContainerPresenter.h"

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

HazardLayerContainerPresenter::HazardLayerContainerPresenter(HazardAreaContainer* areaContainer,
                                                             HazardIconContainer* iconContainer) {
    if (areaContainer == nullptr || iconContainer == nullptr) {
        throw platform::NullReferenceException("HazardLayerContainer is null");
    }
    areaContainer_ = areaContainer;
    iconContainer_ = iconContainer;
}

void HazardLayerContainerPresenter::SetVisibility(bool value) {
    // Just the change from hidden to shown asks for a refresh; showing twice in a row raises
    // nothing the second time. The request is reset to none first, so that an earlier one-layer
    // request cannot narrow it.
    const bool shown = !visibility && value;
    visibility = value;
    areaContainer_->SetControlVisibility(value);
    iconContainer_->SetControlVisibility(value);
    if (shown) {
        refreshRequestLayerIds_ = std::nullopt;
        OnRefreshRequest.Raise();
    }
}

void HazardLayerContainerPresenter::RefreshRequest(LayerIds layerIds) {
    refreshRequestLayerIds_ = std::move(layerIds);
    OnRefreshRequest.Raise();
}

void HazardLayerContainerPresenter::UpdateAreaLayer(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls) {
    areaContainer_->UpdateLayer(areaMdls);
}

void HazardLayerContainerPresenter::UpdateIconLayer(const std::vector<std::shared_ptr<HazardIconModel>>& iconMdls) {
    iconContainer_->UpdateLayer(iconMdls);
}

void HazardLayerContainerPresenter::AddLayer(const std::shared_ptr<HazardLayerModel>& layerMdl) {
    if (auto icon = std::dynamic_pointer_cast<HazardIconModel>(layerMdl)) {
        iconContainer_->AddLayer(std::move(icon));
    } else if (auto area = std::dynamic_pointer_cast<HazardAreaModel>(layerMdl)) {
        areaContainer_->AddLayer(std::move(area));
    }
}

void HazardLayerContainerPresenter::RemoveLayer(HazardLayerId layerId) {
    areaContainer_->RemoveLayer(layerId);
    iconContainer_->RemoveLayer(layerId);
}

void HazardLayerContainerPresenter::UpdateCoordinates(const ICoordinateConverter& converter) {
    areaContainer_->UpdateCoordinates(converter, refreshRequestLayerIds_);
    iconContainer_->UpdateCoordinates(converter, refreshRequestLayerIds_);
}

}  // namespace QUVO_Base

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerModel.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/HazardIconContainer.h"
#include "layer_presentation/ICoordinateConversionObserver.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// One view's area and icon containers, fed together; the view's conversion observer.
class HazardLayerContainerPresenter : public ICoordinateConversionObserver {
  public:
    using LayerIds = HazardLayerContainer<HazardAreaModel>::LayerIds;

    // Throws NullReferenceException "HazardLayerContainer is null" when either is missing.
    HazardLayerContainerPresenter(HazardAreaContainer* areaContainer, HazardIconContainer* iconContainer);

    HazardAreaContainer& areaContainer() const { return *areaContainer_; }
    HazardIconContainer& iconContainer() const { return *iconContainer_; }

    bool Visibility() const { return visibility; }
    // Showing asks for a delivery of every layer.
    void SetVisibility(bool value);

    // The next delivery concerns these layers (none: all).
    void RefreshRequest(LayerIds layerIds);
    const LayerIds& refreshRequestLayerIds() const { return refreshRequestLayerIds_; }

    void UpdateAreaLayer(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls);
    void UpdateIconLayer(const std::vector<std::shared_ptr<HazardIconModel>>& iconMdls);
    // Icon models go to the icon container, area models (of any kind) to the area container.
    void AddLayer(const std::shared_ptr<HazardLayerModel>& layerMdl);
    void RemoveLayer(HazardLayerId layerId);
    void UpdateCoordinates(const ICoordinateConverter& converter) override;

  private:
    platform::Ref<HazardAreaContainer> areaContainer_;
    platform::Ref<HazardIconContainer> iconContainer_;
    bool visibility = false;
    LayerIds refreshRequestLayerIds_;
};

}  // namespace QUVO_Base

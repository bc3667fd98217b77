#pragma once

#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerType.h"

namespace QUVO_Base {

// A built layer: the common part of area and icon models.
class HazardLayerModel {
  public:
    HazardLayerModel(HazardLayerId layerId, HazardLayerType layerType) : layerId(layerId), layerType(layerType) {}
    virtual ~HazardLayerModel() = default;

    HazardLayerId layerId;
    HazardLayerType layerType;
};

}  // namespace QUVO_Base

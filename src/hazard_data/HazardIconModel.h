#pragma once

#include <tsl/ordered_map.h>

#include <memory>

#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/PointAttributeModel.h"
#include "hazard_data/PointInfoModel.h"

namespace QUVO_Base {

// An icon layer for a region: its facilities and the icons of each category.
class HazardIconModel : public HazardLayerModel {
  public:
    using Points = tsl::ordered_map<int, std::shared_ptr<PointInfoModel>>;
    using Attributes = tsl::ordered_map<int, std::shared_ptr<PointAttributeModel>>;

    HazardIconModel(HazardLayerId layerId, HazardLayerType layerType, Points pnts, Attributes ctgryIcons)
        : HazardLayerModel(layerId, layerType), pnts(std::move(pnts)), ctgryAttrs(std::move(ctgryIcons)) {}

    Points pnts;            // keyed by the point's row id
    Attributes ctgryAttrs;  // keyed by category value
};

}  // namespace QUVO_Base

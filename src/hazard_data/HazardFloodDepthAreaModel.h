/*
 * Extends an area layer with a table from category value to water depth model, so that the
 * category of a polygon can be turned into a depth. The table is handed over complete at
 * construction, and floodDepthModel looks entries up in it.
 */
#pragma once

#include <tsl/ordered_map.h>

#include <memory>

#include "hazard_data/FloodDepthModel.h"
#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardCategoryId.h"

namespace QUVO_Base {

// An area layer whose categories carry water levels.
class HazardFloodDepthAreaModel : public HazardAreaModel {
  public:
    using FloodDepthModels = tsl::ordered_map<int, std::shared_ptr<FloodDepthModel>>;

    // In the last initialiser the moved name is the parameter, which hides the member there; the
    // caller's table is taken over without copying its entries.
    HazardFloodDepthAreaModel(HazardLayerId layerId, HazardLayerType layerType,
                              std::vector<std::shared_ptr<HazardPolygonModel>> polys,
                              std::vector<std::string> categoryClrs, std::string legend,
                              std::shared_ptr<HazardTileLayerModel> tileLyr, FloodDepthModels ctgryFdMdls)
        : HazardAreaModel(layerId, layerType, std::move(polys), std::move(categoryClrs), std::move(legend),
                          std::move(tileLyr)),
          ctgryFdMdls(std::move(ctgryFdMdls)) {}

    // Null when the category has no depth.
    std::shared_ptr<FloodDepthModel> floodDepthModel(HazardCategoryId categoryId) const {
        const auto entry = ctgryFdMdls.find(categoryId.value());
        return entry != ctgryFdMdls.end() ? entry->second : nullptr;
    }

    FloodDepthModels ctgryFdMdls;  // keyed by category value
};

}  // namespace QUVO_Base

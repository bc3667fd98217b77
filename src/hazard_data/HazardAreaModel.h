#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/HazardPolygonIndex.h"
#include "hazard_data/HazardPolygonModel.h"
#include "hazard_data/HazardTileLayerModel.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// An area layer for a region: its polygons, one colour per category, the legend and the tile overlay.
class HazardAreaModel : public HazardLayerModel {
  public:
    HazardAreaModel(HazardLayerId layerId, HazardLayerType layerType,
                    std::vector<std::shared_ptr<HazardPolygonModel>> polys, std::vector<std::string> categoryClrs,
                    std::string legend, std::shared_ptr<HazardTileLayerModel> tileLyr)
        : HazardLayerModel(layerId, layerType),
          polys(std::move(polys)),
          tileLyr(std::move(tileLyr)),
          categoryClrs(std::move(categoryClrs)),
          legend(std::move(legend)),
          index_(this->polys) {}

    bool useTileLayer() const { return tileLyr != nullptr && !tileLyr->tileUrl.empty(); }

    // The first polygon, in array order, that holds location (longitude, latitude); plyMdl is empty when none does.
    // The index built with the model answers while polys keeps its storage and length; otherwise every polygon is
    // tested. Polygons replaced in place are not seen by the index.
    bool PolygonInPoint(platform::Vector2 location, std::shared_ptr<HazardPolygonModel>& plyMdl) const {
        plyMdl = nullptr;
        if (index_.Describes(polys)) {
            const std::ptrdiff_t hit = index_.FirstHit(polys, location);
            plyMdl = hit >= 0 ? polys[static_cast<std::size_t>(hit)] : nullptr;
            return plyMdl != nullptr;
        }
        for (const auto& poly : polys) {
            if (poly != nullptr && poly->PolygonInPoint(location)) {
                plyMdl = poly;
                return true;
            }
        }
        return false;
    }

    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    std::shared_ptr<HazardTileLayerModel> tileLyr;
    std::vector<std::string> categoryClrs;  // HTML colours without '#', index = category
    std::string legend;                     // full path of the legend picture, "" when none

  private:
    HazardPolygonIndex index_;
};

}  // namespace QUVO_Base

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/HazardPolygonIndex.h"
#include "hazard_data/HazardPolygonModel.h"
#include "hazard_data/HazardTileLayerModel.h"
#include "platform/core/math/Rect.h"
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
          index_(this->polys),
          categoryCounts_(Count(this->polys, largestPolygon_)) {}

    bool useTileLayer() const { return tileLyr != nullptr && !tileLyr->tileUrl.empty(); }

    // The first polygon, in array order, that holds location (longitude, latitude); plyMdl is empty when none does.
    // The index built with the model answers while polys keeps its storage and length; otherwise every polygon is
    // tested. Polygons replaced in place are not seen by the index.
    bool PolygonInPoint(platform::Vector2 location, std::shared_ptr<HazardPolygonModel>& plyMdl) const;

    struct CategoryCount {
        std::size_t vertices = 0;
        std::size_t indeces = 0;
    };
    using CategoryCounts = std::unordered_map<int, CategoryCount>;
    // The vertices and indices of the polygons of each category, and the largest polygon's vertex count. Counted
    // with the model, on the loading thread, and counted again only when polys changed since (as for the index).
    CategoryCounts CountCategories(std::size_t& largestPolygon) const;

    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    std::shared_ptr<HazardTileLayerModel> tileLyr;
    std::vector<std::string> categoryClrs;  // HTML colours without '#', index = category
    std::string legend;                     // full path of the legend picture, "" when none
    // The box whose polygons the model holds (degrees): each polygon meeting it, whole.
    platform::Rect queryBox;

  private:
    static CategoryCounts Count(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys,
                                std::size_t& largestPolygon);

    HazardPolygonIndex index_;
    std::size_t largestPolygon_ = 0;
    CategoryCounts categoryCounts_;
};

}  // namespace QUVO_Base

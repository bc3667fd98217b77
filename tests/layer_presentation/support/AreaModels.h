/*
 * Builds polygon and area layer models in memory, so that container tests need no repository. Fan
 * makes one polygon of a chosen size, and AreaLayer wraps such polygons in a layer, optionally
 * with colours and a tile model.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardAreaModel.h"

namespace lptest {

// A fan of vertexCount vertices around (lon, lat) in category, as the repository builds them.
inline std::shared_ptr<QUVO_Base::HazardPolygonModel> Fan(int id, int category, int vertexCount, float lon = 139.5f,
                                                          float lat = 35.5f) {
    std::vector<platform::Vector3> vertices;
    std::vector<int> indeces;
    for (int i = 0; i < vertexCount; ++i) {
        // Longitude rises with each vertex while latitude repeats after seven: vertex 8 lies
        // 0.0008 east and 0.0001 north of the start.
        vertices.emplace_back(lon + 0.0001f * static_cast<float>(i), lat + 0.0001f * static_cast<float>(i % 7), 0.0f);
    }
    // Each triangle starts at vertex 0, so 5 vertices give (0,1,2), (0,2,3) and (0,3,4). Fewer
    // than 3 vertices give no triangle.
    for (int i = 1; i + 1 < vertexCount; ++i) {
        indeces.insert(indeces.end(), {0, i, i + 1});
    }
    return std::make_shared<QUVO_Base::HazardPolygonModel>(QUVO_Base::HazardLayerItemId(id), std::move(vertices),
                                                           std::move(indeces), QUVO_Base::HazardCategoryId(category));
}

// Without a tile argument the layer has polygons only.
inline std::shared_ptr<QUVO_Base::HazardAreaModel> AreaLayer(
    int layerId, std::vector<std::shared_ptr<QUVO_Base::HazardPolygonModel>> polys,
    std::vector<std::string> colours = {}, std::shared_ptr<QUVO_Base::HazardTileLayerModel> tile = nullptr) {
    return std::make_shared<QUVO_Base::HazardAreaModel>(QUVO_Base::HazardLayerId(layerId),
                                                        QUVO_Base::HazardLayerType::Area, std::move(polys),
                                                        std::move(colours), "legend.png", std::move(tile));
}

}  // namespace lptest

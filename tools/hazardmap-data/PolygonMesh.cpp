/*
 * Computes a mesh's bounding box from its interleaved longitude and latitude list.
 */
#include "tools/hazardmap-data/PolygonMesh.h"

#include <algorithm>
#include <limits>

namespace QUVO_Base::DataTool {

void PolygonMesh::UpdateBounds() {
    // Inverted infinities let the first vertex set all four sides; without vertices the box stays
    // inverted.
    minLon = minLat = std::numeric_limits<double>::infinity();
    maxLon = maxLat = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < lonLat.size(); i += 2) {
        minLon = std::min(minLon, lonLat[i]);
        maxLon = std::max(maxLon, lonLat[i]);
        minLat = std::min(minLat, lonLat[i + 1]);
        maxLat = std::max(maxLat, lonLat[i + 1]);
    }
}

}  // namespace QUVO_Base::DataTool

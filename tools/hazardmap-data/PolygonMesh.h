#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QUVO_Base::DataTool {

// One polygon as the database stores it: vertices (longitude, latitude in degrees), a triangle list into them
// and the bounding box that goes into the R*Tree.
struct PolygonMesh {
    std::vector<double> lonLat;  // x0, y0, x1, y1, ...
    std::vector<std::int32_t> indices;
    double minLon = 0;
    double maxLon = 0;
    double minLat = 0;
    double maxLat = 0;

    size_t VertexCount() const { return lonLat.size() / 2; }
    // Sets the box from the vertices.
    void UpdateBounds();
};

}  // namespace QUVO_Base::DataTool

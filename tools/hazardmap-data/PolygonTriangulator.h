#pragma once

#include <string>
#include <vector>

#include "tools/hazardmap-data/PolygonMesh.h"

typedef struct GEOSContextHandle_HS* GEOSContextHandle_t;

namespace QUVO_Base::DataTool {

// Turns GeoJSON Polygon and MultiPolygon geometries into triangle meshes with GEOS's constrained Delaunay
// triangulation: holes stay empty and every part of a multipolygon becomes a mesh of its own.
// Geometry that is not valid polygonal data in degrees throws platform::FormatException saying why.
class PolygonTriangulator {
  public:
    PolygonTriangulator();
    ~PolygonTriangulator();
    PolygonTriangulator(const PolygonTriangulator&) = delete;
    PolygonTriangulator& operator=(const PolygonTriangulator&) = delete;

    std::vector<PolygonMesh> Triangulate(const std::string& geoJsonGeometry);

  private:
    GEOSContextHandle_t context_;
    std::string lastError_;  // GEOS reports its errors through a handler
};

}  // namespace QUVO_Base::DataTool

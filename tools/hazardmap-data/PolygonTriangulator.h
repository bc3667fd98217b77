#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/hazardmap-data/PolygonMesh.h"

typedef struct GEOSContextHandle_HS* GEOSContextHandle_t;
typedef struct GEOSGeom_t GEOSGeometry;

namespace QUVO_Base::DataTool {

// Turns Polygon and MultiPolygon geometries (WKB) into triangle meshes with GEOS's constrained Delaunay
// triangulation: holes stay empty and every part of a multipolygon becomes a mesh of its own.
// Geometry that is not polygonal data in degrees throws platform::FormatException saying why; invalid geometry
// (a self-intersection, say) is repaired with GEOS's make-valid, keeping the area it encloses, or refused.
class PolygonTriangulator {
  public:
    enum class Invalid { Repair, Refuse };

    struct Result {
        std::vector<PolygonMesh> meshes;
        std::string repaired;  // why the geometry was invalid, when it was repaired
    };

    PolygonTriangulator();
    ~PolygonTriangulator();
    PolygonTriangulator(const PolygonTriangulator&) = delete;
    PolygonTriangulator& operator=(const PolygonTriangulator&) = delete;

    Result Triangulate(std::span<const unsigned char> wkb, Invalid invalid);

  private:
    void AddMesh(const GEOSGeometry* polygon, std::vector<PolygonMesh>& meshes);

    GEOSContextHandle_t context_;
    std::string lastError_;  // GEOS reports its errors through a handler
};

}  // namespace QUVO_Base::DataTool

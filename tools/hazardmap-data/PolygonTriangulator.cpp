#include "tools/hazardmap-data/PolygonTriangulator.h"

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

void StoreMessage(const char* message, void* userData) { *static_cast<std::string*>(userData) = message; }

struct GeometryDeleter {
    GEOSContextHandle_t context;
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(context, geometry); }
};
using GeometryPtr = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// Vertices keyed by their exact coordinates, so triangles that share a corner share its index.
class VertexIndex {
  public:
    explicit VertexIndex(PolygonMesh& mesh) : mesh_(mesh) {}

    std::int32_t Of(double x, double y) {
        const Key key{x, y};
        const auto [found, added] = indices_.try_emplace(key, static_cast<std::int32_t>(mesh_.VertexCount()));
        if (added) {
            mesh_.lonLat.push_back(x);
            mesh_.lonLat.push_back(y);
        }
        return found->second;
    }

  private:
    struct Key {
        double x, y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return std::hash<double>()(key.x) * 31 + std::hash<double>()(key.y); }
    };
    PolygonMesh& mesh_;
    std::unordered_map<Key, std::int32_t, KeyHash> indices_;
};

void CheckDegrees(GEOSContextHandle_t context, const GEOSGeometry* geometry) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (GEOSGeom_getXMin_r(context, geometry, &minX) != 1 || GEOSGeom_getYMin_r(context, geometry, &minY) != 1 ||
        GEOSGeom_getXMax_r(context, geometry, &maxX) != 1 || GEOSGeom_getYMax_r(context, geometry, &maxY) != 1) {
        throw platform::FormatException("empty geometry");
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        throw platform::FormatException("coordinates are not finite");
    }
    if (minX < -180 || maxX > 180 || minY < -90 || maxY > 90) {
        throw platform::FormatException("coordinates are not longitude and latitude in degrees");
    }
}

}  // namespace

PolygonTriangulator::PolygonTriangulator() : context_(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(context_, StoreMessage, &lastError_);
    GEOSContext_setNoticeMessageHandler_r(context_, StoreMessage, &lastError_);
}

PolygonTriangulator::~PolygonTriangulator() { GEOS_finish_r(context_); }

std::vector<PolygonMesh> PolygonTriangulator::Triangulate(const std::string& geoJsonGeometry) {
    lastError_.clear();
    GEOSGeoJSONReader* rawReader = GEOSGeoJSONReader_create_r(context_);
    GeometryPtr geometry(GEOSGeoJSONReader_readGeometry_r(context_, rawReader, geoJsonGeometry.c_str()),
                         GeometryDeleter{context_});
    GEOSGeoJSONReader_destroy_r(context_, rawReader);
    if (!geometry) {
        throw platform::FormatException("unreadable geometry: " + lastError_);
    }
    const int type = GEOSGeomTypeId_r(context_, geometry.get());
    if (type != GEOS_POLYGON && type != GEOS_MULTIPOLYGON) {
        char* typeName = GEOSGeomType_r(context_, geometry.get());
        const std::string message = std::string("not a Polygon or MultiPolygon but a ") + typeName;
        GEOSFree_r(context_, typeName);
        throw platform::FormatException(message);
    }
    CheckDegrees(context_, geometry.get());
    if (GEOSisValid_r(context_, geometry.get()) != 1) {
        char* reason = GEOSisValidReason_r(context_, geometry.get());
        std::string text = reason != nullptr ? reason : lastError_;
        GEOSFree_r(context_, reason);
        throw platform::FormatException("invalid geometry: " + text);
    }
    std::vector<PolygonMesh> meshes;
    const int parts = GEOSGetNumGeometries_r(context_, geometry.get());
    for (int part = 0; part < parts; ++part) {
        GeometryPtr triangles(
            GEOSConstrainedDelaunayTriangulation_r(context_, GEOSGetGeometryN_r(context_, geometry.get(), part)),
            GeometryDeleter{context_});
        if (!triangles) {
            throw platform::FormatException("triangulation failed: " + lastError_);
        }
        PolygonMesh& mesh = meshes.emplace_back();
        VertexIndex vertices(mesh);
        const int count = GEOSGetNumGeometries_r(context_, triangles.get());
        for (int t = 0; t < count; ++t) {
            const GEOSGeometry* ring =
                GEOSGetExteriorRing_r(context_, GEOSGetGeometryN_r(context_, triangles.get(), t));
            const GEOSCoordSequence* coords = GEOSGeom_getCoordSeq_r(context_, ring);
            for (unsigned int corner = 0; corner < 3; ++corner) {
                double x = 0, y = 0;
                GEOSCoordSeq_getXY_r(context_, coords, corner, &x, &y);
                mesh.indices.push_back(vertices.Of(x, y));
            }
        }
        if (mesh.indices.empty()) {
            throw platform::FormatException("polygon part " + std::to_string(part) + " has no area");
        }
        mesh.UpdateBounds();
    }
    return meshes;
}

}  // namespace QUVO_Base::DataTool

/*
 * Reads a WKB geometry, checks it, repairs it if needed and cuts each of its polygons into an
 * indexed triangle mesh. Triangulate runs the steps in a fixed order: parse, type check, range
 * check, validity check, then AddMesh once per polygon part. All GEOS calls share one context,
 * whose handler leaves the latest message in lastError_ for the exceptions to quote. Because that
 * state is shared, one instance must not be used from several threads at once.
 */
#include "tools/hazardmap-data/PolygonTriangulator.h"

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

// Each message overwrites the one before, and notices arrive here as well as errors. The pointer
// is the address of the triangulator's lastError_, so the object must not move while the context
// lives.
void StoreMessage(const char* message, void* userData) { *static_cast<std::string*>(userData) = message; }

// Carries the context because GEOS needs it to destroy a geometry; each such pointer must
// therefore be gone before GEOS_finish_r runs.
struct GeometryDeleter {
    GEOSContextHandle_t context;
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(context, geometry); }
};
using GeometryPtr = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// Vertices keyed by their exact coordinates, so triangles that share a corner share its index.
class VertexIndex {
  public:
    explicit VertexIndex(PolygonMesh& mesh) : mesh_(mesh) {}

    // Offers the current vertex count as the index and appends the point only if its key is new. A
    // square cut into two triangles asks six times but stores four vertices, the two on the
    // diagonal being found again.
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

// Works on the bounding box alone, which is enough since the extremes bound every vertex. A getter
// that does not return 1 is reported as an empty geometry.
void CheckDegrees(GEOSContextHandle_t context, const GEOSGeometry* geometry) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (GEOSGeom_getXMin_r(context, geometry, &minX) != 1 || GEOSGeom_getYMin_r(context, geometry, &minY) != 1 ||
        GEOSGeom_getXMax_r(context, geometry, &maxX) != 1 || GEOSGeom_getYMax_r(context, geometry, &maxY) != 1) {
        throw platform::FormatException("empty geometry");
    }
    // This must come before the range check: comparisons with NaN are false, so a NaN bound would
    // pass there.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        throw platform::FormatException("coordinates are not finite");
    }
    if (minX < -180 || maxX > 180 || minY < -90 || maxY > 90) {
        throw platform::FormatException("coordinates are not longitude and latitude in degrees");
    }
}

// Make-valid's structure method keeps the area the rings enclose and drops collapsed parts.
GeometryPtr MakeValid(GEOSContextHandle_t context, const GEOSGeometry* geometry, const std::string& lastError) {
    GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(context);
    GEOSMakeValidParams_setMethod_r(context, params, GEOS_MAKE_VALID_STRUCTURE);
    GEOSMakeValidParams_setKeepCollapsed_r(context, params, 0);
    GeometryPtr valid(GEOSMakeValidWithParams_r(context, geometry, params), GeometryDeleter{context});
    GEOSMakeValidParams_destroy_r(context, params);
    if (!valid) {
        throw platform::FormatException("invalid geometry that cannot be repaired: " + lastError);
    }
    return valid;
}

// The polygons of a geometry, in order, whatever collections hold them.
void CollectPolygons(GEOSContextHandle_t context, const GEOSGeometry* geometry, std::vector<const GEOSGeometry*>& out) {
    // The collected pointers are borrowed from the geometry passed in, which has to outlive them.
    // Points, lines and empty polygons are passed over.
    const int type = GEOSGeomTypeId_r(context, geometry);
    if (type == GEOS_POLYGON && GEOSisEmpty_r(context, geometry) == 0) {
        out.push_back(geometry);
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        for (int part = 0; part < GEOSGetNumGeometries_r(context, geometry); ++part) {
            CollectPolygons(context, GEOSGetGeometryN_r(context, geometry, part), out);
        }
    }
}

}  // namespace

PolygonTriangulator::PolygonTriangulator() : context_(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(context_, StoreMessage, &lastError_);
    GEOSContext_setNoticeMessageHandler_r(context_, StoreMessage, &lastError_);
}

PolygonTriangulator::~PolygonTriangulator() { GEOS_finish_r(context_); }

PolygonTriangulator::Result PolygonTriangulator::Triangulate(std::span<const unsigned char> wkb, Invalid invalid) {
    // Otherwise a message from an earlier call could end up in this call's exceptions.
    lastError_.clear();
    GEOSWKBReader* rawReader = GEOSWKBReader_create_r(context_);
    GeometryPtr geometry(GEOSWKBReader_read_r(context_, rawReader, wkb.data(), wkb.size()), GeometryDeleter{context_});
    GEOSWKBReader_destroy_r(context_, rawReader);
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
    Result result;
    // The check returns 2 when GEOS itself fails, so comparing with 1 treats that as invalid too.
    if (GEOSisValid_r(context_, geometry.get()) != 1) {
        char* reason = GEOSisValidReason_r(context_, geometry.get());
        result.repaired = reason != nullptr ? reason : lastError_;
        GEOSFree_r(context_, reason);
        if (invalid == Invalid::Refuse) {
            throw platform::FormatException("invalid geometry: " + result.repaired);
        }
        // MakeValid finishes reading the old geometry before the assignment destroys it.
        geometry = MakeValid(context_, geometry.get(), lastError_);
    }
    // These point into geometry, which must not be replaced until the loop below is done.
    std::vector<const GEOSGeometry*> parts;
    CollectPolygons(context_, geometry.get(), parts);
    // Reached when the repair leaves nothing, as with a ring whose points all lie on one line.
    if (parts.empty()) {
        throw platform::FormatException("invalid geometry without area: " + result.repaired);
    }
    for (const GEOSGeometry* part : parts) {
        AddMesh(part, result.meshes);
    }
    return result;
}

void PolygonTriangulator::AddMesh(const GEOSGeometry* polygon, std::vector<PolygonMesh>& meshes) {
    GeometryPtr triangles(GEOSConstrainedDelaunayTriangulation_r(context_, polygon), GeometryDeleter{context_});
    if (!triangles) {
        throw platform::FormatException("triangulation failed: " + lastError_);
    }
    PolygonMesh& mesh = meshes.emplace_back();
    VertexIndex vertices(mesh);
    const int count = GEOSGetNumGeometries_r(context_, triangles.get());
    for (int t = 0; t < count; ++t) {
        const GEOSGeometry* ring = GEOSGetExteriorRing_r(context_, GEOSGetGeometryN_r(context_, triangles.get(), t));
        const GEOSCoordSequence* coords = GEOSGeom_getCoordSeq_r(context_, ring);
        // A triangle's ring has four points, the last repeating the first, so only three are read.
        for (unsigned int corner = 0; corner < 3; ++corner) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(context_, coords, corner, &x, &y);
            mesh.indices.push_back(vertices.Of(x, y));
        }
    }
    // The mesh is already in the list, so size minus one is the zero-based number of this part.
    if (mesh.indices.empty()) {
        throw platform::FormatException("polygon part " + std::to_string(meshes.size() - 1) + " has no area");
    }
    mesh.UpdateBounds();
}

}  // namespace QUVO_Base::DataTool

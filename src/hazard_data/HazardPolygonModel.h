#pragma once

#include <limits>
#include <vector>

#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardLayerItemId.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"

namespace QUVO_Base {

// One area polygon as triangles over (longitude, latitude, 0) vertices.
class HazardPolygonModel {
  public:
    HazardPolygonModel(HazardLayerItemId id, std::vector<platform::Vector3> vertices, std::vector<int> indeces,
                       HazardCategoryId categoryId)
        : id(id), vertices(std::move(vertices)), indeces(std::move(indeces)), categoryId(categoryId) {
        ComputeSkipBox();
    }

    // Whether pos (longitude, latitude) is a vertex of, on an edge of or inside one of the triangles, in single
    // precision. A triangle with an index outside the vertices, or an unfinished last one, is never hit.
    bool PolygonInPoint(platform::Vector2 pos) const;

    struct Bounds {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // The finite box around the vertices outside which only the cross products of thin triangles can accept a
    // point; false when there is none (vertices that cannot be vouched for).
    bool SkipBounds(Bounds& bounds) const;
    // Where the indices of the triangles too thin for that box's margin start.
    const std::vector<std::size_t>& ThinTriangles() const { return thinTriangles_; }

    HazardLayerItemId id;
    // Not to be changed after construction: the hit test's box is made from them.
    std::vector<platform::Vector3> vertices;
    std::vector<int> indeces;
    HazardCategoryId categoryId;

  private:
    // Built with the model (on the loading thread) so that the hit test can pass over far polygons; its margin
    // keeps every point the tests of the polygon's well-shaped triangles could accept inside. Infinite when that
    // cannot be vouched for. Thin triangles can accept points far outside it, so they are always tested.
    void ComputeSkipBox();
    bool HasVertex(int index) const;
    // Whether the triangle whose indices start at `first` holds p, as PolygonInPoint says.
    bool TriangleHit(const platform::Vector3& p, std::size_t first) const;

    float skipMinX_ = -std::numeric_limits<float>::infinity();
    float skipMinY_ = -std::numeric_limits<float>::infinity();
    float skipMaxX_ = std::numeric_limits<float>::infinity();
    float skipMaxY_ = std::numeric_limits<float>::infinity();
    std::vector<std::size_t> thinTriangles_;  // where their indices start
};

}  // namespace QUVO_Base

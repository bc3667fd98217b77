#include "hazard_data/HazardPolygonModel.h"

#include <limits>

namespace QUVO_Base {

namespace {

using platform::Vector3;

bool LineOnPoint(Vector3 startP, Vector3 endP, Vector3 p) {
    const float d1 = (startP - p).Magnitude();
    const float d2 = (p - endP).Magnitude();
    const float d = (startP - endP).Magnitude();
    return (d1 + d2) - d < std::numeric_limits<float>::denorm_min();
}

bool IsPointInsideTriangle(Vector3 p, Vector3 p0, Vector3 p1, Vector3 p2) {
    if (LineOnPoint(p0, p1, p) || LineOnPoint(p1, p2, p) || LineOnPoint(p2, p0, p)) {
        return true;
    }
    const float c1 = (p1.x - p0.x) * (p.y - p1.y) - (p1.y - p0.y) * (p.x - p1.x);
    const float c2 = (p2.x - p1.x) * (p.y - p2.y) - (p2.y - p1.y) * (p.x - p2.x);
    const float c3 = (p.y - p0.y) * (p0.x - p2.x) - (p.x - p0.x) * (p0.y - p2.y);
    return (c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0);
}

}  // namespace

bool HazardPolygonModel::PolygonInPoint(platform::Vector2 pos) const {
    const Vector3 p(pos.x, pos.y, 0.0f);
    const auto inVertices = [this](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
    };
    for (std::size_t i = 0; i + 2 < indeces.size(); i += 3) {
        if (!inVertices(indeces[i]) || !inVertices(indeces[i + 1]) || !inVertices(indeces[i + 2])) {
            continue;
        }
        const Vector3 p0 = vertices[indeces[i]];
        const Vector3 p1 = vertices[indeces[i + 1]];
        const Vector3 p2 = vertices[indeces[i + 2]];
        if (p == p0 || p == p1 || p == p2 || IsPointInsideTriangle(p, p0, p1, p2)) {
            return true;
        }
    }
    return false;
}

}  // namespace QUVO_Base

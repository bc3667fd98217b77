/*
 * Tests whether a point lies in a polygon of indexed triangles, using a box outside which only the
 * thin triangles need testing. ComputeSkipBox derives the box and the thin list from the filled
 * vertices and indeces; PolygonInPoint then chooses between the thin list and all triangles. A
 * triangle with an index that names no vertex is passed over in both.
 */
#include "hazard_data/HazardPolygonModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QUVO_Base {

namespace {

using platform::Vector3;

// Compares the way through p with the direct one; only a rounded difference of zero or less
// passes. From (0,0) to (4,0), p = (1,0) gives 1 + 3 - 4 = 0 and lies on the line, while (5,0)
// gives 5 + 1 - 4 = 2.
bool LineOnPoint(Vector3 startP, Vector3 endP, Vector3 p) {
    const float d1 = (startP - p).Magnitude();
    const float d2 = (p - endP).Magnitude();
    const float d = (startP - endP).Magnitude();
    return (d1 + d2) - d < std::numeric_limits<float>::denorm_min();
}

// Edges are tested first because a point on one makes a cross product zero, which the strict signs
// reject. Accepting all positive or all negative allows either winding. For (0,0), (4,0), (0,4),
// the point (1,1) gives 4, 8, 4 and is inside; (5,1) gives 4, -8 for the first two and is outside.
bool IsPointInsideTriangle(Vector3 p, Vector3 p0, Vector3 p1, Vector3 p2) {
    if (LineOnPoint(p0, p1, p) || LineOnPoint(p1, p2, p) || LineOnPoint(p2, p0, p)) {
        return true;
    }
    const float c1 = (p1.x - p0.x) * (p.y - p1.y) - (p1.y - p0.y) * (p.x - p1.x);
    const float c2 = (p2.x - p1.x) * (p.y - p2.y) - (p2.y - p1.y) * (p.x - p2.x);
    const float c3 = (p.y - p0.y) * (p0.x - p2.x) - (p.x - p0.x) * (p0.y - p2.y);
    return (c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0);
}

// A triangle whose smallest angle has a sine below this is too thin for the box margin to be safe.
constexpr double kMinShape = 1e-3;

}  // namespace

bool HazardPolygonModel::HasVertex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
}

void HazardPolygonModel::ComputeSkipBox() {
    float minX = std::numeric_limits<float>::infinity();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    for (const Vector3& v : vertices) {
        // Leaves without writing the skip fields. Points are tested at z = 0, so a box of x and y
        // alone would not bound distances to a vertex off that plane.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.z != 0.0f) {
            return;
        }
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    for (std::size_t i = 0; i + 2 < indeces.size(); i += 3) {
        if (!HasVertex(indeces[i]) || !HasVertex(indeces[i + 1]) || !HasVertex(indeces[i + 2])) {
            continue;
        }
        const Vector3 a = vertices[indeces[i]];
        const Vector3 b = vertices[indeces[i + 1]];
        const Vector3 c = vertices[indeces[i + 2]];
        const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
        const double acx = double(c.x) - a.x, acy = double(c.y) - a.y;
        const double bcx = double(c.x) - b.x, bcy = double(c.y) - b.y;
        // A squared length, matching the cross product, which also grows with the square of the
        // size. A base of 1 and height 0.0005 give 0.0005 < 0.001, thin; height 0.01 does not.
        const double longest = std::max({abx * abx + aby * aby, acx * acx + acy * acy, bcx * bcx + bcy * bcy});
        // Rounding can make a thin or flat triangle hit points on its lines far outside any box.
        if (std::abs(abx * acy - aby * acx) < kMinShape * longest) {
            thinTriangles_.push_back(i);
        }
    }
    // True when there are no vertices, as the limits are still inverted.
    if (!(minX <= maxX)) {
        return;
    }
    // Relative to the polygon's size for the rounding of the distance sums and cross products; the absolute
    // floor covers coordinates so small that their squares lose precision.
    const double extent = std::max(double(maxX) - minX, double(maxY) - minY);
    // A polygon 2 wide and at most as high gets about 0.02 on each side.
    const double margin = 0.01 * extent + 1e-15;
    // Rounded outwards so that narrowing never shrinks the margin.
    constexpr float inf = std::numeric_limits<float>::infinity();
    skipMinX_ = std::nextafter(static_cast<float>(minX - margin), -inf);
    skipMinY_ = std::nextafter(static_cast<float>(minY - margin), -inf);
    skipMaxX_ = std::nextafter(static_cast<float>(maxX + margin), inf);
    skipMaxY_ = std::nextafter(static_cast<float>(maxY + margin), inf);
}

// A box with any side not finite counts as none, and bounds is then left untouched.
bool HazardPolygonModel::SkipBounds(Bounds& bounds) const {
    if (!std::isfinite(skipMinX_) || !std::isfinite(skipMinY_) || !std::isfinite(skipMaxX_) ||
        !std::isfinite(skipMaxY_)) {
        return false;
    }
    bounds = {skipMinX_, skipMinY_, skipMaxX_, skipMaxY_};
    return true;
}

// An incomplete triangle at the end of indeces is ignored: 7 indices make two triangles.
bool HazardPolygonModel::PolygonInPoint(platform::Vector2 pos) const {
    const Vector3 p(pos.x, pos.y, 0.0f);
    if (pos.x < skipMinX_ || pos.x > skipMaxX_ || pos.y < skipMinY_ || pos.y > skipMaxY_) {
        return std::any_of(thinTriangles_.begin(), thinTriangles_.end(),
                           [&](std::size_t first) { return TriangleHit(p, first); });
    }
    for (std::size_t i = 0; i + 2 < indeces.size(); i += 3) {
        if (TriangleHit(p, i)) {
            return true;
        }
    }
    return false;
}

// The caller ensures that first + 2 lies within indeces; only the vertex numbers found there are
// checked.
bool HazardPolygonModel::TriangleHit(const Vector3& p, std::size_t first) const {
    if (!HasVertex(indeces[first]) || !HasVertex(indeces[first + 1]) || !HasVertex(indeces[first + 2])) {
        return false;
    }
    const Vector3 p0 = vertices[indeces[first]];
    const Vector3 p1 = vertices[indeces[first + 1]];
    const Vector3 p2 = vertices[indeces[first + 2]];
    return p == p0 || p == p1 || p == p2 || IsPointInsideTriangle(p, p0, p1, p2);
}

}  // namespace QUVO_Base

#pragma once

#include <array>
#include <cmath>

#include "hazard_data/HazardPolygonModel.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"

namespace QUVO_Base {

// Where, within an area, the float cross products of the hit test for one triangle can all come out of one strict
// sign: a superset of the points they accept there. A thin triangle's rounding accepts points along its lines far
// outside its polygon's box; this bounds them, so that an index need not test such a polygon everywhere.
class ThinTriangleReach {
  public:
    ThinTriangleReach(platform::Vector3 p0, platform::Vector3 p1, platform::Vector3 p2,
                      const HazardPolygonModel::Bounds& area);

    // The box of the reach, rounded outwards to float; false when it holds no point of the area.
    bool Box(HazardPolygonModel::Bounds& box) const;
    // The latitudes of the reach between longitudes x0 and x1, rounded outwards; false when it has none there.
    bool LatitudesBetween(double x0, double x1, float& y0, float& y1) const;

    // A strip along the triangle's longest edge that holds the reach: a test cheaper than the hit test's.
    struct Strip {
        double x = 0, y = 0;    // a point on its middle line
        double dx = 0, dy = 0;  // the line's unit direction
        double halfWidth = -1;  // below zero: holds nothing
        bool Holds(platform::Vector2 p) const { return std::abs((p.x - x) * dy - (p.y - y) * dx) <= halfWidth; }
    };
    Strip Around() const;

  private:
    struct Point {
        double x, y;
    };
    // A convex polygon of at most 8 corners: a rectangle cut by three half-planes.
    struct Convex {
        std::array<Point, 8> corners{};
        int count = 0;
    };
    // The half-plane s (a (y - vy) - b (x - vx)) + slack >= 0, in differences so that its rounding stays far
    // below the slack however far the area lies from zero.
    struct Side {
        double a, b, vx, vy, s, slack;
        double At(Point p) const { return s * (a * (p.y - vy) - b * (p.x - vx)) + slack; }
    };
    // Whether the products of a triangle with these edges can never all be of one strict sign, exactly.
    static bool NeverOfOneSign(platform::Vector3 e0, platform::Vector3 e1, platform::Vector3 e2);
    static Convex Clip(const Convex& in, const Side& side);
    static bool Range(const Convex& region, double& minX, double& minY, double& maxX, double& maxY);

    std::array<Convex, 2> regions_;  // all products positive, all negative
    Point from_{}, along_{};          // a corner of the longest edge, and its unit direction
    double margin_ = 0;
};

}  // namespace QUVO_Base

#include "hazard_data/ThinTriangleReach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace QUVO_Base {

using platform::Vector3;

ThinTriangleReach::ThinTriangleReach(Vector3 p0, Vector3 p1, Vector3 p2, const HazardPolygonModel::Bounds& area) {
    // The products as IsPointInsideTriangle rounds them: a float edge (a, b) and the differences from one vertex v,
    // a (p.y - v.y) - b (p.x - v.x). Each difference and product rounds once, so the float result has the exact
    // one's sign unless that lies within (2u + u^2)(|a||dy| + |b||dx|) of zero (u = 2^-24), plus 2^-149 for
    // products that underflow. Within the area the differences are at most the distances to its far sides, so one
    // constant bounds that there; twice it, and an absolute floor, cover the double rounding of the cut.
    const std::array<std::pair<Vector3, Vector3>, 3> products{{{p1 - p0, p1}, {p2 - p1, p2}, {p0 - p2, p0}}};
    if (NeverOfOneSign(products[0].first, products[1].first, products[2].first)) {
        return;  // no region
    }
    const double signs[2] = {1.0, -1.0};
    for (int k = 0; k < 2; ++k) {
        Convex& region = regions_[k];
        region.corners[0] = {area.minX, area.minY};
        region.corners[1] = {area.maxX, area.minY};
        region.corners[2] = {area.maxX, area.maxY};
        region.corners[3] = {area.minX, area.maxY};
        region.count = 4;
        for (const auto& [edge, v] : products) {
            const double reachX = std::max(std::abs(double(area.minX) - v.x), std::abs(double(area.maxX) - v.x));
            const double reachY = std::max(std::abs(double(area.minY) - v.y), std::abs(double(area.maxY) - v.y));
            const double slack =
                std::ldexp(std::abs(double(edge.x)) * reachY + std::abs(double(edge.y)) * reachX, -22) +
                std::ldexp(1.0, -140);
            region = Clip(region, {edge.x, edge.y, v.x, v.y, signs[k], slack});
        }
    }
    double longest = 0;
    for (const auto& [edge, v] : products) {
        const double length = std::hypot(double(edge.x), double(edge.y));
        if (length > longest) {
            longest = length;
            from_ = {v.x, v.y};
            along_ = {edge.x / length, edge.y / length};
        }
    }
    // The cut's own rounding moves corners by far less than this.
    const double far = std::max({std::abs(area.minX), std::abs(area.maxX), std::abs(area.minY), std::abs(area.maxY)});
    margin_ = 1e-9 * std::max(double(area.maxX) - area.minX, double(area.maxY) - area.minY) + 1e-14 * far + 1e-30;
}

bool ThinTriangleReach::NeverOfOneSign(Vector3 e0, Vector3 e1, Vector3 e2) {
    // A zero edge makes its product exactly zero. Corners all on one vertical line make each product
    // -(edge.y * dx) with the same dx, whose signs follow the edges' latitudes; the rounded differences keep their
    // exact signs, and going round the triangle those cannot all be of one sign. Likewise on one horizontal line.
    const auto zero = [](Vector3 e) { return e.x == 0 && e.y == 0; };
    return zero(e0) || zero(e1) || zero(e2) || (e0.x == 0 && e1.x == 0 && e2.x == 0) ||
           (e0.y == 0 && e1.y == 0 && e2.y == 0);
}

ThinTriangleReach::Convex ThinTriangleReach::Clip(const Convex& in, const Side& side) {
    Convex out;
    for (int i = 0; i < in.count; ++i) {
        const Point p = in.corners[i];
        const Point q = in.corners[(i + 1) % in.count];
        const double fp = side.At(p), fq = side.At(q);
        if (fp >= 0) {
            out.corners[out.count++] = p;
        }
        if ((fp >= 0) != (fq >= 0)) {
            const double t = fp / (fp - fq);
            out.corners[out.count++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
    }
    return out;
}

bool ThinTriangleReach::Range(const Convex& region, double& minX, double& minY, double& maxX, double& maxY) {
    for (int i = 0; i < region.count; ++i) {
        minX = std::min(minX, region.corners[i].x);
        minY = std::min(minY, region.corners[i].y);
        maxX = std::max(maxX, region.corners[i].x);
        maxY = std::max(maxY, region.corners[i].y);
    }
    return minX <= maxX;
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

float Down(double v) { return std::nextafter(static_cast<float>(v), -std::numeric_limits<float>::infinity()); }
float Up(double v) { return std::nextafter(static_cast<float>(v), std::numeric_limits<float>::infinity()); }

}  // namespace

bool ThinTriangleReach::Box(HazardPolygonModel::Bounds& box) const {
    double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    Range(regions_[0], minX, minY, maxX, maxY);
    if (!Range(regions_[1], minX, minY, maxX, maxY)) {
        return false;
    }
    box = {Down(minX - margin_), Down(minY - margin_), Up(maxX + margin_), Up(maxY + margin_)};
    return true;
}

bool ThinTriangleReach::LatitudesBetween(double x0, double x1, float& y0, float& y1) const {
    // The slab widened by the margin, as the box is; a convex region's latitudes there are those of its corners
    // inside and of its edges' crossings of the slab's sides.
    const double lo = x0 - margin_, hi = x1 + margin_;
    double minY = kInf, maxY = -kInf;
    const auto take = [&](double y) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const Convex& region : regions_) {
        for (int i = 0; i < region.count; ++i) {
            const Point p = region.corners[i];
            const Point q = region.corners[(i + 1) % region.count];
            if (p.x >= lo && p.x <= hi) {
                take(p.y);
            }
            for (const double side : {lo, hi}) {
                if ((p.x < side) != (q.x < side)) {
                    take(p.y + (side - p.x) / (q.x - p.x) * (q.y - p.y));
                }
            }
        }
    }
    if (!(minY <= maxY)) {
        return false;
    }
    y0 = Down(minY - margin_);
    y1 = Up(maxY + margin_);
    return true;
}

ThinTriangleReach::Strip ThinTriangleReach::Around() const {
    Strip strip{from_.x, from_.y, along_.x, along_.y, -1};
    for (const Convex& region : regions_) {
        for (int i = 0; i < region.count; ++i) {
            const Point c = region.corners[i];
            // A convex region lies within the largest distance of its corners.
            strip.halfWidth = std::max(strip.halfWidth, std::abs((c.x - from_.x) * along_.y - (c.y - from_.y) * along_.x));
        }
    }
    if (strip.halfWidth >= 0) {
        strip.halfWidth += 2 * margin_;
    }
    return strip;
}

}  // namespace QUVO_Base

/*
 * Keeps a box as centre and half size and derives its corners on demand, so a move changes only
 * the center. Growing the box goes through corners and back again.
 */
#pragma once

#include <algorithm>

#include "platform/core/math/Vector3.h"

namespace platform {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // min must not exceed max on any axis, or extents turns negative and Contains finds no point.
    // Corners (0, 0, 0) and (4, 2, 2) give extents and center (2, 1, 1).
    void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows the box to take in the point.
    void Encapsulate(Vector3 point) {
        // A default box is the single point at the origin, so growing one keeps the origin inside.
        const Vector3 lo = min();
        const Vector3 hi = max();
        SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                  {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
    }
    // Faces included.
    constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace platform

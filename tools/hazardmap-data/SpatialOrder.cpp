/*
 * Sorts row positions along a Hilbert curve. One pass over the centres finds their extent, a
 * second scales each centre to a grid cell and takes its key, and the positions are then sorted by
 * key; the centres themselves never move.
 */
#include "tools/hazardmap-data/SpatialOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace QUVO_Base::DataTool {

namespace {

constexpr std::uint32_t kGridSide = 1u << 16;

// The cell of v along an axis from low to high; a flat or non-finite extent puts everything in cell 0.
std::uint32_t Cell(double v, double low, double high) {
    const double scaled = (v - low) / (high - low) * kGridSide;
    if (!std::isfinite(scaled) || scaled <= 0) {
        return 0;
    }
    // v equal to high scales to 65536, one past the last cell, so it is capped at 65535.
    return static_cast<std::uint32_t>(std::min(scaled, static_cast<double>(kGridSide - 1)));
}

}  // namespace

std::uint64_t SpatialOrder::HilbertKey(std::uint32_t x, std::uint32_t y) {
    std::uint64_t key = 0;
    for (std::uint32_t s = kGridSide / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) != 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) != 0 ? 1 : 0;
        // Quadrants (rx, ry) are visited in the order (0,0), (0,1), (1,1), (1,0). At s = 32768, x
        // = 32768 and y = 0 give 3 * 2^30, the start of the last quarter.
        key += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        // Rotates the quadrant so that the curve inside it joins its neighbours.
        if (ry == 0) {
            if (rx == 1) {
                x = kGridSide - 1 - x;
                y = kGridSide - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return key;
}

std::vector<std::size_t> SpatialOrder::WriteOrder() const {
    double minLon = INFINITY, maxLon = -INFINITY, minLat = INFINITY, maxLat = -INFINITY;
    for (const Centre& c : centres_) {
        // One NaN or infinite centre would otherwise spoil the extent and with it every other
        // row's cell.
        if (std::isfinite(c.lon) && std::isfinite(c.lat)) {
            minLon = std::min(minLon, c.lon);
            maxLon = std::max(maxLon, c.lon);
            minLat = std::min(minLat, c.lat);
            maxLat = std::max(maxLat, c.lat);
        }
    }
    std::vector<std::uint64_t> keys(centres_.size());
    for (std::size_t i = 0; i < centres_.size(); ++i) {
        keys[i] = HilbertKey(Cell(centres_[i].lon, minLon, maxLon), Cell(centres_[i].lat, minLat, maxLat));
    }
    std::vector<std::size_t> order(centres_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace QUVO_Base::DataTool

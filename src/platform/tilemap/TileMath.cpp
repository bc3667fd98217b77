#include "platform/tilemap/TileMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

glm::dvec2 TileMath::LonLatToTile(glm::dvec2 lonLat, int zoom) {
    const double n = TileCount(zoom);
    const double lat = std::clamp(lonLat.y, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (lonLat.x / 360.0 + 0.5) * n;
    const double y = (0.5 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / (2.0 * std::numbers::pi)) * n;
    // At the limit latitudes the rounding may land on the edge; the point still belongs to the first or last row.
    return {x, std::clamp(y, 0.0, std::nextafter(n, 0.0))};
}

glm::dvec2 TileMath::TileToLonLat(glm::dvec2 tile, int zoom) {
    const double n = TileCount(zoom);
    const double lon = tile.x / n * 360.0 - 180.0;
    const double lat = std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * tile.y / n))) * 180.0 / std::numbers::pi;
    return {lon, lat};
}

int TileMath::WrapColumn(int x, int zoom) {
    const int n = TileCount(zoom);
    return ((x % n) + n) % n;
}

}  // namespace platform

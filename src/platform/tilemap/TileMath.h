#pragma once

#include <glm/vec2.hpp>

namespace platform {

// The XYZ (web Mercator, top-left origin) tile scheme. Geographic points are (longitude, latitude) in degrees;
// tile points are fractional (column, row) at a zoom, so their integer parts name the tile.
class TileMath {
  public:
    static constexpr int kTileSize = 256;
    // The Mercator projection ends here; the scheme has no rows beyond.
    static constexpr double kMaxLatitude = 85.05112878;

    static int TileCount(int zoom) { return 1 << zoom; }
    static glm::dvec2 LonLatToTile(glm::dvec2 lonLat, int zoom);
    static glm::dvec2 TileToLonLat(glm::dvec2 tile, int zoom);
    // The column in [0, TileCount) that a column of any value wraps to.
    static int WrapColumn(int x, int zoom);
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/core/math/Rect.h"
#include "platform/tilemap/MapTile.h"

namespace platform {

// Where one tile of the view goes on the map surface: pixelRect in map pixels from the surface's top-left corner
// (y down, not clipped to the surface), and the picture to show there: the tile's own, or the part uvRect of a
// loaded parent's while the tile itself loads. picture is null when neither is there yet.
struct TilePlacement {
    std::shared_ptr<MapTile> tile;
    std::shared_ptr<MapTile> picture;
    Rect pixelRect;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform

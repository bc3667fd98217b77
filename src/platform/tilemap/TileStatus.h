#pragma once

namespace platform {

// Where a map tile stands: none (not asked for yet), loading, loaded, error (failed, may be retried) or disposed
// (dropped from the tile list; late answers for it are ignored).
enum class TileStatus { None, Loading, Loaded, Error, Disposed };

}  // namespace platform

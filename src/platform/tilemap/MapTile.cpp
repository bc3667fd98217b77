/*
 * Moves a tile to its loaded or disposed state; only disposal cancels a request still held.
 */
#include "platform/tilemap/MapTile.h"

namespace platform {

void MapTile::MarkLoaded() {
    status = TileStatus::Loaded;
    request.reset();
}

void MapTile::Dispose() {
    if (request) {
        request->Cancel();
        request.reset();
    }
    status = TileStatus::Disposed;
    texture.reset();
    overlayTexture.reset();
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Texture2D.h"
#include "platform/tilemap/TileRequest.h"
#include "platform/tilemap/TileStatus.h"

namespace platform {

// One tile of the tile list: its place in the XYZ scheme, its picture and the hazard overlay drawn over it.
// Shared through std::shared_ptr, so that a request can carry it and tell afterwards whether it was disposed.
class MapTile {
  public:
    MapTile(int zoom, int x, int y) : zoom_(zoom), x_(x), y_(y) {}
    MapTile(const MapTile&) = delete;
    MapTile& operator=(const MapTile&) = delete;

    int zoom() const { return zoom_; }
    int x() const { return x_; }
    int y() const { return y_; }

    TileStatus status = TileStatus::None;
    // The base tile's download while it runs.
    std::shared_ptr<TileRequest> request;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Texture2D> overlayTexture;
    float overlayAlpha = 1.0f;
    // The base tile's address, filled from the map type's template when the tile is created.
    std::string url;

    // A picture was given to the tile from elsewhere (the offline cache): it counts as loaded.
    void MarkLoaded();
    void Dispose();

    // Failed downloads are retried after a growing pause; an answer of 404 is never retried.
    int failedAttempts = 0;
    double retryAt = 0;
    bool retryable = true;
    // The frame in which the map last showed the tile, for dropping the least recently used ones.
    std::int64_t lastUsedFrame = 0;

  private:
    int zoom_;
    int x_;
    int y_;
};

}  // namespace platform

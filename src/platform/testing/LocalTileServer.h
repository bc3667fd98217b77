#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/Color32.h"
#include "platform/testing/LocalHttpServer.h"

namespace platform {

// A tile service on 127.0.0.1 for tests: XYZ tiles at the national service's paths below its address, each tile a
// 256 x 256 PNG in a colour of its own (ColorOf) framed by a dark border, so a picture of the map tells which tile
// lies where. Tiles that were not served answer 404.
class LocalTileServer {
  public:
    static constexpr const char* kPathTemplate = "xyz/pale/{zoom}/{x}/{y}.png";
    static constexpr int kBorder = 2;
    static constexpr Color32 kBorderColor{20, 20, 20, 255};

    // Serves the tiles of a zoom level with columns x0..x1 and rows y0..y1.
    void ServeTiles(int zoom, int x0, int y0, int x1, int y1);
    // The tiles of a square of side 2 * radius + 1 around a centre tile.
    void ServeAround(int zoom, int x, int y, int radius) {
        ServeTiles(zoom, x - radius, y - radius, x + radius, y + radius);
    }
    // Answers this tile with a body that is no picture.
    void ServeBroken(int zoom, int x, int y);

    static Color32 ColorOf(int zoom, int x, int y);
    static std::vector<std::uint8_t> TilePng(int zoom, int x, int y);
    static std::string TilePath(int zoom, int x, int y);

    // "http://127.0.0.1:<port>", the tile host.
    std::string Host() const { return http_.Url(); }
    // The full URL template of the served tiles.
    std::string UrlTemplate() const { return http_.Url("/") + kPathTemplate; }
    // How often a tile was asked for.
    int RequestCount(int zoom, int x, int y) const;
    LocalHttpServer& http() { return http_; }

  private:
    LocalHttpServer http_;
};

}  // namespace platform

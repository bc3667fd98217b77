/*
 * Paints map tiles as PNG pictures and puts them on the local HTTP server. ServeTiles, ServeBroken
 * and RequestCount build their address through TilePath, so a tile is served and counted under the
 * same path. Colours come from the tile's coordinates alone, which lets a caller compute the
 * expected colour with ColorOf.
 */
#include "platform/testing/LocalTileServer.h"

#include <algorithm>

#include "platform/engine/ImageCodec.h"

namespace platform {
namespace {

constexpr int kSize = 256;

}  // namespace

// Column sets red, row green and zoom blue. Column 3 gives 60 + 201 % 180 = 81.
Color32 LocalTileServer::ColorOf(int zoom, int x, int y) {
    // Neighbouring columns and rows differ by far more than a renderer's rounding.
    return Color32(static_cast<std::uint8_t>(60 + (x * 67) % 180), static_cast<std::uint8_t>(60 + (y * 101) % 180),
                   static_cast<std::uint8_t>(60 + (zoom * 47) % 180), 255);
}

std::vector<std::uint8_t> LocalTileServer::TilePng(int zoom, int x, int y) {
    ImageCodec::Image image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
    const Color32 fill = ColorOf(zoom, x, y);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            // The smallest distance to an edge decides: with kBorder 2, rows 0, 1, 254 and 255 are
            // border.
            const bool border = std::min({row, column, kSize - 1 - row, kSize - 1 - column}) < kBorder;
            const Color32 c = border ? kBorderColor : fill;
            std::uint8_t* pixel = &image.rgba[(row * kSize + column) * 4];
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    }
    return ImageCodec::EncodePng(image);
}

std::string LocalTileServer::TilePath(int zoom, int x, int y) {
    return "/xyz/pale/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

void LocalTileServer::ServeTiles(int zoom, int x0, int y0, int x1, int y1) {
    // Both ends are included; a range whose end lies before its start serves nothing.
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const auto png = TilePng(zoom, x, y);
            http_.Serve(TilePath(zoom, x, y), std::string(png.begin(), png.end()));
        }
    }
}

// The status is still 200, so the download succeeds and only decoding can fail.
void LocalTileServer::ServeBroken(int zoom, int x, int y) { http_.Serve(TilePath(zoom, x, y), "not a picture"); }

int LocalTileServer::RequestCount(int zoom, int x, int y) const {
    const std::string path = TilePath(zoom, x, y);
    const auto requests = http_.Requests();
    // Requests answered 404 count too, as the server records them before its lookup.
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == path; }));
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/ImageCodec.h"

namespace artest {

// A PNG of one column: the top pixel red, the ones below blue.
inline std::vector<std::uint8_t> RedOverBluePng(int width = 1, int height = 2) {
    platform::ImageCodec::Image image{width, height, {}};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool top = row == 0;
            image.rgba.insert(image.rgba.end(), {std::uint8_t(top ? 255 : 0), 0, std::uint8_t(top ? 0 : 255), 255});
        }
    }
    return platform::ImageCodec::EncodePng(image);
}

}  // namespace artest

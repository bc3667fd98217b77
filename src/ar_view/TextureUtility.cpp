/*
 * Computes the size at which a texture fits a box and turns encoded image bytes into a texture.
 * Decoded pixels pass through BottomRowsFirst before the texture is built. An empty result from
 * the decoder or a standard exception on the way reaches the caller as a null pointer.
 */
#include "ar_view/TextureUtility.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/engine/ImageCodec.h"

namespace PelmoLib::Views::Utils {

namespace {

// The codec hands rows top first; textures keep them bottom first.
std::vector<std::uint8_t> BottomRowsFirst(const platform::ImageCodec::Image& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int row = 0; row < image.height; ++row) {
        // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::memcpy(flipped.data() + static_cast<std::size_t>(image.height - 1 - row) * rowBytes,
                    image.rgba.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    return flipped;
}

}  // namespace

void TextureUtility::FitSize(const platform::Texture2D& texture, float fitWidth, float fitHeight, float& dstWidth,
                             float& dstHeight) {
    const auto tw = static_cast<float>(texture.width());
    const auto th = static_cast<float>(texture.height());
    // The tighter side sets the scale, which keeps the proportions: a 200 x 100 texture in a 100 x
    // 100 box compares 1 with 2, takes 100 / 200 = 0.5 and gives 100 x 50. Both heights must be
    // non-zero.
    const float scale = fitWidth / fitHeight > tw / th ? fitHeight / th : fitWidth / tw;
    dstWidth = scale * tw;
    dstHeight = scale * th;
}

std::shared_ptr<platform::Texture2D> TextureUtility::ConvertByteToTexture(std::span<const std::uint8_t> bytes,
                                                                          bool mipChain,
                                                                          platform::TextureWrapMode wrapMode) {
    try {
        const auto image = platform::ImageCodec::Decode(bytes);
        if (!image) {
            return nullptr;
        }
        auto texture = std::make_shared<platform::Texture2D>(image->width, image->height, BottomRowsFirst(*image));
        texture->mipmaps = mipChain;
        texture->wrapMode = wrapMode;
        return texture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace PelmoLib::Views::Utils

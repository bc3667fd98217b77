/*
 * Works out fitted picture sizes and decodes image bytes into textures.
 */
#include "pelmolib/TextureUtility.h"

#include <exception>

namespace PelmoLib::Views::Utils {

void TextureUtility::FitSize(const platform::Texture2D& texture, float fitWidth, float fitHeight, float& dstWidth,
                             float& dstHeight) {
    const auto tw = static_cast<float>(texture.width());
    const auto th = static_cast<float>(texture.height());
    // The tighter side decides. In a 100 x 100 box a 200 x 100 texture compares 1 with 2, takes
    // 100 / 200 = 0.5 and becomes 100 x 50; a 100 x 200 one is limited by height and becomes 50 x
    // 100.
    const float scale = fitWidth / fitHeight > tw / th ? fitHeight / th : fitWidth / tw;
    dstWidth = scale * tw;
    dstHeight = scale * th;
}

std::shared_ptr<platform::Texture2D> TextureUtility::ConvertByteToTexture(std::span<const std::uint8_t> bytes,
                                                                          bool mipChain,
                                                                          platform::TextureWrapMode wrapMode) {
    try {
        auto texture = std::make_shared<platform::Texture2D>(2, 2);
        if (!texture->LoadImage(bytes)) {
            return nullptr;
        }
        texture->mipmaps = mipChain;
        texture->wrapMode = wrapMode;
        return texture;
    } catch (const std::exception&) {
        // Exceptions end in the same null as undecodable bytes, so callers have one failure to
        // check.
        return nullptr;
    }
}

}  // namespace PelmoLib::Views::Utils

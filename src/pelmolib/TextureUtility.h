#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/Texture2D.h"

namespace PelmoLib::Views::Utils {

class TextureUtility {
  public:
    // The largest size with the texture's aspect that fits inside fitWidth x fitHeight.
    static void FitSize(const platform::Texture2D& texture, float fitWidth, float fitHeight, float& dstWidth,
                        float& dstHeight);
    // A texture decoded from PNG or JPEG bytes; none when the bytes are no picture.
    static std::shared_ptr<platform::Texture2D> ConvertByteToTexture(std::span<const std::uint8_t> bytes, bool mipChain,
                                                                     platform::TextureWrapMode wrapMode);
};

}  // namespace PelmoLib::Views::Utils

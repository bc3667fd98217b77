#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Sprite.h"
#include "platform/services/Asset.h"

namespace platform {

// A picture asset: a sprite over the whole decoded texture.
class SpriteAsset final : public Asset {
  public:
    explicit SpriteAsset(std::shared_ptr<Sprite> sprite) : sprite(std::move(sprite)) {}

    // Throws FormatException for bytes that are no PNG or JPEG picture.
    static std::shared_ptr<SpriteAsset> Decode(const std::vector<std::uint8_t>& bytes);

    const std::shared_ptr<Sprite> sprite;
};

}  // namespace platform

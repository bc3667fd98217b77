/*
 * Decodes picture bytes into a texture and wraps it in a sprite asset; the clamp mode is set
 * before the texture pointer is moved into the sprite.
 */
#include "platform/services/SpriteAsset.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Texture2D.h"

namespace platform {

std::shared_ptr<SpriteAsset> SpriteAsset::Decode(const std::vector<std::uint8_t>& bytes) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        throw FormatException("Not a PNG or JPEG picture");
    }
    texture->wrapMode = TextureWrapMode::Clamp;
    return std::make_shared<SpriteAsset>(Sprite::Create(std::move(texture)));
}

}  // namespace platform

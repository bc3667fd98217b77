#pragma once

#include <memory>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Texture2D.h"

namespace platform {

// A part of a texture drawn as a picture.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    // In texture pixels, origin bottom left.
    Rect rect;
    // Normalised within rect: (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture, pivot in the centre; null texture gives an empty rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture) {
        auto sprite = std::make_shared<Sprite>();
        if (texture) {
            sprite->rect =
                Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        }
        sprite->texture = std::move(texture);
        return sprite;
    }
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/engine/Sprite.h"

namespace platform {

// The pictures of a sprite-swap transition; the normal state shows the image's own sprite, and a state without a
// picture shows it too.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/core/math/Rect.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace platform {

// A sprite drawn over the rectangle, tinted by the colour. Without a sprite it is a plain rectangle of the colour.
class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    // Shown instead of sprite while set: sprite-swap transitions use it.
    std::shared_ptr<Sprite> overrideSprite;
    // Draws the sprite at its own proportions, as large as fits, placed by the rectangle's pivot.
    bool preserveAspect = false;

    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    // Sizes the rectangle to the sprite's pixels (scaled by the canvas's reference pixels per unit).
    void SetNativeSize();

    // The part of the rectangle drawn, in local space.
    Rect DrawRect() const;
    // The sprite's part of its texture in texture coordinates; the whole texture without a sprite.
    Rect UvRect() const;

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform

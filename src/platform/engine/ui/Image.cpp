/*
 * Works out how a sprite maps onto its rectangle: the size that suits its pixels, the part of the
 * rectangle it covers and the part of the texture it shows. The methods take the sprite from
 * activeSprite(), so an override sprite changes the proportions and texture coordinates as well as
 * the picture.
 */
#include "platform/engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

void Image::SetNativeSize() {
    const auto& shown = activeSprite();
    RectTransform* area = rectTransform();
    if (!shown || area == nullptr) {
        return;
    }
    const Canvas* drawnBy = canvas();
    // At 100 reference pixels per unit, a sprite 64 pixels wide with 200 pixels per unit becomes
    // 32 wide.
    const float unitsPerPixel = (drawnBy ? drawnBy->referencePixelsPerUnit() : 100.0f) / shown->pixelsPerUnit;
    // With both anchors at one point the size delta is the whole size, independent of the parent.
    area->SetAnchorMax(area->anchorMin());
    area->SetSizeDelta(shown->rect.size() * unitsPerPixel);
}

Rect Image::DrawRect() const {
    const RectTransform* area = rectTransform();
    if (area == nullptr) {
        return Rect();
    }
    Rect drawn = area->rect();
    const auto& shown = activeSprite();
    if (!preserveAspect || !shown || shown->rect.width <= 0.0f || shown->rect.height <= 0.0f || drawn.width <= 0.0f ||
        drawn.height <= 0.0f) {
        return drawn;
    }
    const float spriteRatio = shown->rect.width / shown->rect.height;
    const Vector2 pivot = area->pivot();
    // The tighter side keeps its length and the pivot divides the space left on the other. A
    // square sprite in a 200 by 100 area becomes 100 wide, and pivot 0.5 moves it 50 to the right.
    if (spriteRatio > drawn.width / drawn.height) {
        const float height = drawn.width / spriteRatio;
        drawn.y += (drawn.height - height) * pivot.y;
        drawn.height = height;
    } else {
        const float width = drawn.height * spriteRatio;
        drawn.x += (drawn.width - width) * pivot.x;
        drawn.width = width;
    }
    return drawn;
}

Rect Image::UvRect() const {
    const auto& shown = activeSprite();
    if (!shown || !shown->texture || shown->texture->width() == 0 || shown->texture->height() == 0) {
        return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const float width = static_cast<float>(shown->texture->width());
    const float height = static_cast<float>(shown->texture->height());
    // A 64 by 64 sprite at (64, 0) in a 256 by 128 texture gives (0.25, 0, 0.25, 0.5).
    return Rect(shown->rect.x / width, shown->rect.y / height, shown->rect.width / width, shown->rect.height / height);
}

void Image::Dump(nlohmann::json& out) const {
    Graphic::Dump(out);
    const auto& shown = activeSprite();
    out["sprite"] = shown && shown->texture ? nlohmann::json(shown->texture->name) : nlohmann::json();
    out["preserveAspect"] = preserveAspect;
}

}  // namespace platform

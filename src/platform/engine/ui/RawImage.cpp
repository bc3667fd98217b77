/*
 * Sizes a rectangle to the shown part of a texture and adds the texture's name and uvRect to the
 * dump.
 */
#include "platform/engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

void RawImage::SetNativeSize() {
    RectTransform* area = rectTransform();
    if (!texture || area == nullptr) {
        return;
    }
    // Joined anchors make the size delta the full size: 256 pixels with a uvRect width of 0.5 give
    // 128.
    area->SetAnchorMax(area->anchorMin());
    area->SetSizeDelta(
        {static_cast<float>(texture->width()) * uvRect.width, static_cast<float>(texture->height()) * uvRect.height});
}

void RawImage::Dump(nlohmann::json& out) const {
    Graphic::Dump(out);
    out["texture"] = texture ? nlohmann::json(texture->name) : nlohmann::json();
    out["uvRect"] = ToJson(uvRect);
}

}  // namespace platform

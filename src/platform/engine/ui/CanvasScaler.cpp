/*
 * Computes the canvas scale from the screen size: a fixed factor, or the screen's ratio to a
 * reference resolution, combined from both axes by the match mode.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"

namespace platform {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // Guards the divisions and the logarithms below, which need positive sizes.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms treats doubling and halving as equal opposites: ratios 2 and 0.5 at a
    // match of 0.5 give 1, where a plain average would give 1.25.
    const float logScale = Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight);
    return std::exp2(logScale);
}

void CanvasScaler::Dump(nlohmann::json& out) const {
    out["uiScaleMode"] = uiScaleMode == ScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
    out["referenceResolution"] = ToJson(referenceResolution);
    out["matchWidthOrHeight"] = matchWidthOrHeight;
}

}  // namespace platform

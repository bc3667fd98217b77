#pragma once

#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"

namespace platform {

// Gives the Canvas on the same object its scale factor: a constant one, or one that follows the screen size
// against a reference resolution, so a layout made for the reference resolution fills other screens.
class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // Used in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; values between blend the two on a logarithmic scale.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The canvas scale for a screen of this size in pixels; 1 for an empty screen or reference.
    float ScaleFor(Vector2 screenSize) const;

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform

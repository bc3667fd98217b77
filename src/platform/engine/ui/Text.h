#pragma once

#include <string>

#include "platform/engine/ui/FontStyle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAnchor.h"

namespace platform {

// A label drawn in its rectangle in the colour. Layout and rasterising are the renderer's (through the text
// rasteriser); this holds what it needs. Rich text understands <b>, <i>, <color=#RRGGBB[AA]> and <size=N>.
class Text : public Graphic {
  public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    // A font family name; empty takes the default font.
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    // Best fit: the largest size in [resizeTextMinSize, resizeTextMaxSize] at which the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform

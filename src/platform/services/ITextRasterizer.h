#pragma once

#include <string>

#include "platform/core/math/Color.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/ui/FontStyle.h"
#include "platform/engine/ui/TextAnchor.h"

namespace platform {

// Lays out a text in a box and rasterises it into straight (not premultiplied) RGBA pixels, top row first.
// Rich text understands <b>, <i>, <color=#RRGGBB> (or #RRGGBBAA) and <size=N>; other tags are shown as written.
class ITextRasterizer {
  public:
    // The UI's own style and anchor, so a text's settings pass through unchanged.
    using FontStyle = platform::FontStyle;
    using Alignment = platform::TextAnchor;
    struct Request {
        std::string text;
        std::string fontName;  // a family name; empty, or a family that is not installed, takes the default
        FontStyle style = FontStyle::Normal;
        int fontSize = 14;  // pixels
        float lineSpacing = 1.0f;
        Alignment alignment = Alignment::UpperLeft;
        Color color = Color::black();
        int width = 0;  // the box in pixels; lines wrap at its width, what falls outside it is cut
        int height = 0;
        bool richText = true;
    };

    virtual ~ITextRasterizer() = default;

    // An image of the box's size; an empty box gives an empty image.
    virtual ImageCodec::Image Rasterize(const Request& request) = 0;
};

}  // namespace platform

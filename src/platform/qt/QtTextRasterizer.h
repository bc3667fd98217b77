#pragma once

#include "platform/services/ITextRasterizer.h"

namespace platform {

// Text through Qt: a QTextDocument for layout and the rich-text subset, painted with QPainter into an image.
// Needs a QGuiApplication; main thread only.
class QtTextRasterizer final : public ITextRasterizer {
  public:
    static constexpr const char* kDefaultFamily = "Noto Sans CJK JP";

    ImageCodec::Image Rasterize(const Request& request) override;
};

}  // namespace platform

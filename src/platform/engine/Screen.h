#pragma once

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/math/Rect.h"

namespace platform {

// The size of the window or render target in pixels, set by the window layer or the headless runner.
class Screen {
  public:
    // Raised after the size or the safe area changed, at once: a window being resized lays itself out again before
    // the next frame draws it.
    Event<> OnChanged;

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // In pixels, origin bottom left; the whole screen until the window layer reports a smaller one.
    Rect safeArea() const {
        return safeArea_.value_or(Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)));
    }

    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    void SetSafeArea(std::optional<Rect> area);

  private:
    int width_ = 0;
    int height_ = 0;
    float dpi_ = 96.0f;
    std::optional<Rect> safeArea_;
};

}  // namespace platform

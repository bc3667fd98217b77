/*
 * Stores the window size and safe area and raises OnChanged after a real change; repeating the
 * current values raises nothing.
 */
#include "platform/engine/Screen.h"

namespace platform {

void Screen::SetSize(int width, int height) {
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    OnChanged.Raise();
}

void Screen::SetSafeArea(std::optional<Rect> area) {
    if (area == safeArea_) {
        return;
    }
    safeArea_ = area;
    OnChanged.Raise();
}

}  // namespace platform

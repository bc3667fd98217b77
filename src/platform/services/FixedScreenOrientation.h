#pragma once

#include "platform/services/IScreenOrientation.h"

namespace platform {

// A screen that never turns: the desktop window.
class FixedScreenOrientation final : public IScreenOrientation {
  public:
    explicit FixedScreenOrientation(ScreenOrientation orientation) : orientation_(orientation) {}

    ScreenOrientation Current() const override { return orientation_; }

  private:
    ScreenOrientation orientation_;
};

}  // namespace platform

#pragma once

#include "platform/services/ScreenOrientation.h"

namespace platform {

// The current orientation of the screen, which may change while the application runs.
class IScreenOrientation {
  public:
    virtual ~IScreenOrientation() = default;

    virtual ScreenOrientation Current() const = 0;
};

}  // namespace platform

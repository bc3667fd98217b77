#pragma once

#include "platform/engine/KeyCode.h"

namespace platform {

// Qt's key codes as the engine's; keys the engine does not know are KeyCode::None.
class QtKeyMap {
  public:
    static KeyCode FromQt(int qtKey);
};

}  // namespace platform

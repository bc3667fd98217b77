#pragma once

#include "platform/services/RuntimePlatform.h"
#include "platform/services/SystemLanguage.h"

namespace platform {

// What the operating system says about the device: its language and its platform.
class ISystemInfo {
  public:
    virtual ~ISystemInfo() = default;

    // Simplified and traditional Chinese are reported as such; languages without a name are Unknown.
    virtual SystemLanguage Language() const = 0;
    virtual RuntimePlatform Platform() const = 0;
};

}  // namespace platform

#pragma once

#include "platform/services/DevicePermission.h"

namespace platform {

// The runtime permissions. Request asks the user; the answer shows in IsGranted once the application resumes.
class IPermissions {
  public:
    virtual ~IPermissions() = default;

    virtual bool IsGranted(DevicePermission permission) const = 0;
    virtual void Request(DevicePermission permission) = 0;
};

}  // namespace platform

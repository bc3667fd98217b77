#pragma once

#include <memory>

#include "platform/services/ICameraDevices.h"
#include "platform/services/IPermissions.h"
#include "platform/services/IScreenOrientation.h"
#include "platform/services/ISystemInfo.h"

namespace platform {

// What the camera feed needs of the device: its cameras, the permission to use them, the screen's orientation and
// the platform, whose rules for permissions and picture sizes differ.
struct CameraPlatform {
    std::shared_ptr<ICameraDevices> devices;
    std::shared_ptr<IPermissions> permissions;
    std::shared_ptr<const IScreenOrientation> screenOrientation;
    std::shared_ptr<const ISystemInfo> system;
};

}  // namespace platform

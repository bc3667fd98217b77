#pragma once

#include <memory>

#include "platform/services/ICompass.h"
#include "platform/services/IGyroscope.h"
#include "platform/services/ILocationService.h"
#include "platform/services/IScreenOrientation.h"
#include "platform/services/ISystemInfo.h"

namespace platform {

// The device facilities behind the compass, gyroscope and location services.
struct DevicePlatform {
    std::shared_ptr<IGyroscope> gyroscope;
    std::shared_ptr<ICompass> compass;
    std::shared_ptr<ILocationService> location;
    std::shared_ptr<const IScreenOrientation> screenOrientation;
    std::shared_ptr<const ISystemInfo> system;
};

}  // namespace platform

/*
 * Opens a synthetic texture for the one device name it knows and throws for others; fps is passed
 * on, the two unnamed numbers are ignored.
 */
#include "platform/services/SyntheticCameraDevices.h"

#include "platform/core/Exceptions.h"
#include "platform/services/SyntheticCameraTexture.h"

namespace platform {

std::shared_ptr<ICameraTexture> SyntheticCameraDevices::Open(const std::string& deviceName, int, int, int fps) {
    if (deviceName != kDeviceName) {
        throw ArgumentException("no camera \"" + deviceName + "\"");
    }
    return std::make_shared<SyntheticCameraTexture>(clock_, fps);
}

}  // namespace platform

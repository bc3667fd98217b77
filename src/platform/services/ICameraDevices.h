#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ICameraTexture.h"

namespace platform {

// The cameras of the device, by name, and the streams opened on them.
class ICameraDevices {
  public:
    virtual ~ICameraDevices() = default;

    // Empty when the device has no camera.
    virtual std::vector<std::string> DeviceNames() const = 0;
    // A stopped stream asking for this size and frame rate; the camera delivers what it can. Throws a
    // platform::Exception subclass with a message for the log when the device cannot be opened.
    virtual std::shared_ptr<ICameraTexture> Open(const std::string& deviceName, int width, int height, int fps) = 0;
};

}  // namespace platform

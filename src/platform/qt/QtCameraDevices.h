#pragma once

#include <string>

#include "platform/services/ICameraDevices.h"

namespace platform {

// The cameras the system lists, or only the one of a given name.
class QtCameraDevices final : public ICameraDevices {
  public:
    // An empty name takes every camera.
    explicit QtCameraDevices(std::string onlyName = {}) : onlyName_(std::move(onlyName)) {}

    std::vector<std::string> DeviceNames() const override;
    // Throws ArgumentException for a camera the system does not list.
    std::shared_ptr<ICameraTexture> Open(const std::string& deviceName, int width, int height, int fps) override;

  private:
    std::string onlyName_;
};

}  // namespace platform

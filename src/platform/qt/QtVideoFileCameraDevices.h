#pragma once

#include <string>

#include "platform/services/ICameraDevices.h"

namespace platform {

// One camera, named after a video file, that plays the file in a loop.
class QtVideoFileCameraDevices final : public ICameraDevices {
  public:
    explicit QtVideoFileCameraDevices(std::string path) : path_(std::move(path)) {}

    std::vector<std::string> DeviceNames() const override { return {path_}; }
    // Throws IOException when the file does not exist, ArgumentException for another name.
    std::shared_ptr<ICameraTexture> Open(const std::string& deviceName, int width, int height, int fps) override;

  private:
    std::string path_;
};

}  // namespace platform

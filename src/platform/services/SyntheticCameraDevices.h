#pragma once

#include <functional>

#include "platform/services/ICameraDevices.h"

namespace platform {

// One camera that films a moving pattern on the engine clock: the desktop's camera in headless and scripted runs.
class SyntheticCameraDevices final : public ICameraDevices {
  public:
    static constexpr const char* kDeviceName = "Synthetic camera";

    explicit SyntheticCameraDevices(std::function<double()> clock) : clock_(std::move(clock)) {}

    std::vector<std::string> DeviceNames() const override { return {kDeviceName}; }
    // Throws ArgumentException for another name.
    std::shared_ptr<ICameraTexture> Open(const std::string& deviceName, int width, int height, int fps) override;

  private:
    std::function<double()> clock_;
};

}  // namespace platform

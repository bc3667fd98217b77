#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/CameraTextureBase.h"
#include "platform/services/ICameraDevices.h"

namespace artest {

// A camera stream whose first frame, of the size set, arrives at the first update after Play, unless it is held.
class FakeCameraTexture final : public platform::CameraTextureBase {
  public:
    FakeCameraTexture(int fps, int width, int height, bool holdFrames)
        : CameraTextureBase(fps), width_(width), height_(height), hold_(holdFrames) {}

    void Update() override {
        if (!IsPlaying() || hold_ || Width() == width_) return;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4, 128);
        Deliver(width_, height_, rgba);
    }
    using CameraTextureBase::SetRotationAngle;

  private:
    int width_;
    int height_;
    bool hold_;
};

// Cameras by name; records what was opened. A set openError makes opening throw it.
class FakeCameraDevices final : public platform::ICameraDevices {
  public:
    struct Request {
        std::string name;
        int width, height, fps;
        bool operator==(const Request&) const = default;
    };
    std::vector<std::string> names{"Back camera", "Front camera"};
    int deliverWidth = 1280;
    int deliverHeight = 720;
    bool holdFrames = false;
    std::string openError;
    std::vector<Request> opened;
    std::shared_ptr<FakeCameraTexture> last;

    std::vector<std::string> DeviceNames() const override { return names; }
    std::shared_ptr<platform::ICameraTexture> Open(const std::string& name, int width, int height,
                                                   int fps) override {
        if (!openError.empty()) throw platform::IOException(openError);
        opened.push_back({name, width, height, fps});
        last = std::make_shared<FakeCameraTexture>(fps, deliverWidth, deliverHeight, holdFrames);
        return last;
    }
};

}  // namespace artest

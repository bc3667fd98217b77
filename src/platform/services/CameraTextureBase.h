#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/services/ICameraTexture.h"

namespace platform {

// The parts every camera stream shares: the picture with its placeholder, the requested rate and the playing switch.
// Subclasses deliver frames through Deliver and start and stop their source in OnPlay and OnStop.
class CameraTextureBase : public ICameraTexture {
  public:
    explicit CameraTextureBase(int requestedFps);

    void Play() override;
    void Stop() override;
    bool IsPlaying() const override { return playing_; }
    int Width() const override { return texture_->width(); }
    int Height() const override { return texture_->height(); }
    int RequestedFps() const override { return requestedFps_; }
    int VideoRotationAngle() const override { return rotationAngle_; }
    std::shared_ptr<Texture2D> Texture() const override { return texture_; }

  protected:
    virtual void OnPlay() {}
    virtual void OnStop() {}
    // Bottom row first, four bytes a pixel. Takes the pixels and hands back the previous frame's buffer for reuse.
    void Deliver(int width, int height, std::vector<std::uint8_t>& rgba);
    void SetRotationAngle(int degrees) { rotationAngle_ = degrees; }

  private:
    std::shared_ptr<Texture2D> texture_;
    int requestedFps_;
    int rotationAngle_ = 0;
    bool playing_ = false;
};

}  // namespace platform

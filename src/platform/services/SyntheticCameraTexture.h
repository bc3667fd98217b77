#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/CameraTextureBase.h"

namespace platform {

// A camera that films a moving pattern with its frame number in it: coloured diagonal bands that move on each frame,
// the number in large digits in the middle. Frames follow the engine clock, frame n at n / fps seconds, so
// runs on the fixed clock show the same pictures.
class SyntheticCameraTexture final : public CameraTextureBase {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // clock() is the engine's frame time in seconds.
    SyntheticCameraTexture(std::function<double()> clock, int requestedFps);

    void Update() override;
    // The frame shown last; -1 before the first.
    std::int64_t FrameNumber() const { return frame_; }

    // The picture of frame n, bottom row first.
    static void Render(std::int64_t frame, std::vector<std::uint8_t>& rgba);

  private:
    std::function<double()> clock_;
    std::int64_t frame_ = -1;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform

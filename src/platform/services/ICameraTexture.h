#pragma once

#include <memory>

#include "platform/engine/Texture2D.h"

namespace platform {

// An open camera stream and the picture its frames land in. Until the first frame arrives the picture is a
// placeholder exactly kPlaceholderSize pixels square, which is how callers tell that the camera is still preparing.
// Main thread only.
class ICameraTexture {
  public:
    static constexpr int kPlaceholderSize = 16;

    virtual ~ICameraTexture() = default;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // The size the camera delivers; the placeholder's before the first frame.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int RequestedFps() const = 0;
    // Clockwise degrees the picture must turn to stand upright: 0, 90, 180 or 270.
    virtual int VideoRotationAngle() const = 0;
    // The picture, for a material's main texture.
    virtual std::shared_ptr<Texture2D> Texture() const = 0;
    // Takes the newest frame into the picture; once a frame, before the scene's per-frame hooks.
    virtual void Update() = 0;
};

}  // namespace platform

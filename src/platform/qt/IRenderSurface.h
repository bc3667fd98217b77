#pragma once

#include <cstdint>

#include "platform/engine/ImageCodec.h"
#include "platform/qt/GlRenderer.h"
#include "platform/qt/RenderFrame.h"

namespace platform {

// Where frames are drawn: a window on the screen or an offscreen framebuffer. Both keep the last frame in a
// framebuffer of their own, so it can be read back at any time (screenshots). Main thread only.
class IRenderSurface {
  public:
    virtual ~IRenderSurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws and, for a window, shows the frame. A surface that cannot draw now (a hidden window) skips it.
    virtual void Draw(const RenderFrame& frame) = 0;
    // The last frame drawn, top row first; empty before the first.
    virtual ImageCodec::Image ReadLastFrame() = 0;
    virtual GlRenderer::Stats Stats() const = 0;
    // Whether this version of the mesh is uploaded; false for a surface that holds no meshes.
    virtual bool HoldsMesh(std::uint64_t /*id*/, std::uint64_t /*version*/) const { return false; }
};

}  // namespace platform

#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>

#include "platform/engine/ImageCodec.h"

namespace platform {

// A GL context on an invisible surface with a framebuffer of a fixed size: headless runs and render tests draw
// here. Needs a QGuiApplication on a platform with OpenGL (xcb under Xvfb; Qt's "offscreen" platform has none).
class OffscreenGlTarget {
  public:
    // Throws InvalidOperationException when no OpenGL 3.3 core (or ES 3.0) context can be made.
    OffscreenGlTarget(int width, int height);
    ~OffscreenGlTarget();
    OffscreenGlTarget(const OffscreenGlTarget&) = delete;
    OffscreenGlTarget& operator=(const OffscreenGlTarget&) = delete;

    // Makes the context current and binds the framebuffer.
    void Bind();
    // The framebuffer's pixels, top row first.
    ImageCodec::Image Read();

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
};

}  // namespace platform

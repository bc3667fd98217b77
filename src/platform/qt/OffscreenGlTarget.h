#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>

#include "platform/qt/IRenderSurface.h"

namespace platform {

// A GL context on an invisible surface with a framebuffer of a fixed size: headless runs and render tests draw
// here. Needs a QGuiApplication on a platform with OpenGL (xcb under Xvfb; Qt's "offscreen" platform has none).
class OffscreenGlTarget final : public IRenderSurface {
  public:
    // Throws InvalidOperationException when no OpenGL 3.3 core (or ES 3.0) context can be made.
    OffscreenGlTarget(int width, int height, GlRenderer::Options renderer = {});
    ~OffscreenGlTarget() override;
    OffscreenGlTarget(const OffscreenGlTarget&) = delete;
    OffscreenGlTarget& operator=(const OffscreenGlTarget&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Draw(const RenderFrame& frame) override;
    ImageCodec::Image ReadLastFrame() override;
    GlRenderer::Stats Stats() const override { return renderer_->GetStats(); }
    bool HoldsMesh(std::uint64_t id, std::uint64_t version) const override {
        return renderer_->HoldsMesh(id, version);
    }

  private:
    int width_;
    int height_;
    bool drawn_ = false;
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    std::unique_ptr<GlRenderer> renderer_;

    void Bind();
};

}  // namespace platform

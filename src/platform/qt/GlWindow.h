#pragma once

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QWindow>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/qt/IRenderSurface.h"

namespace platform {

// The application's window: draws frames with the GL renderer and writes what the user does into the engine.
// The mouse acts as a touch (button 0), the wheel and a pinch (ctrl+wheel on desktops, a touchpad pinch) zoom
// through the scroll delta, keys become KeyCodes; the size is the engine's Screen size; hiding or minimising the
// window pauses the application and showing it resumes. Frames are drawn into a framebuffer of the window's size
// and copied to the screen, so the last one can be read back. Main thread only.
class GlWindow final : public QWindow, public IRenderSurface {
  public:
    explicit GlWindow(Engine& engine);
    ~GlWindow() override;

    int Width() const override;
    int Height() const override;
    void Draw(const RenderFrame& frame) override;
    ImageCodec::Image ReadLastFrame() override;
    GlRenderer::Stats Stats() const override;
    bool HoldsMesh(std::uint64_t id, std::uint64_t version) const override {
        return renderer_ != nullptr && renderer_->HoldsMesh(id, version);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Engine& engine_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    std::unique_ptr<GlRenderer> renderer_;
    QMetaObject::Connection visibilityConnection_;

    bool MakeCurrent();
    void EnsureFramebuffer();
    Vector2 ToScreen(QPointF position) const;
};

}  // namespace platform

/*
 * Links a Qt window with the engine in both directions. The event handlers convert positions,
 * buttons and keys and queue them in the engine's input, while Draw carries a frame the other way,
 * through a framebuffer to the screen. The context, framebuffer and renderer are made on first
 * need, the context first, because the other two need it current.
 */
#include "platform/qt/GlWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QOpenGLExtraFunctions>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

#include "platform/core/EngineLog.h"
#include "platform/qt/GlSurfaceFormat.h"
#include "platform/qt/QtKeyMap.h"

namespace platform {

namespace {

// One wheel notch is 120 eighths of a degree.
constexpr float kAngleUnitsPerStep = 120.0f;
// A touchpad pinch reports relative scale changes; this many steps per doubling.
constexpr float kStepsPerPinchScale = 10.0f;

// Buttons without an index give -1, and the press and release handlers drop them.
int ButtonIndex(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 0;
        case Qt::RightButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

GlWindow::GlWindow(Engine& engine) : engine_(engine) {
    // Surface type and format take effect when the native window is created, so they are set
    // before it can be shown.
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(GlSurfaceFormat::Default());
    visibilityConnection_ = connect(this, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        engine_.SetPaused(visibility == QWindow::Hidden || visibility == QWindow::Minimized);
    });
}

GlWindow::~GlWindow() {
    // QWindow's destructor hides the window and reports it, when this part of the object is already gone.
    disconnect(visibilityConnection_);
    // The GL objects must go while their context is current. Testing context_ first keeps
    // MakeCurrent from creating a context for a window that never drew.
    if (context_ && MakeCurrent()) {
        renderer_.reset();
        framebuffer_.reset();
        context_->doneCurrent();
    }
}

// Device pixels, rounded: a width of 801 at a ratio of 1.5 is 1201.5 and becomes 1202.
int GlWindow::Width() const { return static_cast<int>(std::lround(width() * devicePixelRatio())); }
int GlWindow::Height() const { return static_cast<int>(std::lround(height() * devicePixelRatio())); }

bool GlWindow::MakeCurrent() {
    if (!context_) {
        context_ = std::make_unique<QOpenGLContext>();
        // The format set in the constructor, so context and window agree.
        context_->setFormat(requestedFormat());
        if (!context_->create() || !GlSurfaceFormat::IsSufficient(context_->format())) {
            EngineLog::Error("OpenGL 3.3 core or ES 3.0 is needed for rendering");
            return false;
        }
    }
    return context_->makeCurrent(this);
}

void GlWindow::EnsureFramebuffer() {
    // A new window size is picked up here, at the next draw, because replacing the framebuffer
    // needs a current context. The renderer is kept across sizes.
    if (!framebuffer_ || framebuffer_->width() != Width() || framebuffer_->height() != Height()) {
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(Width(), Height(),
                                                                  QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    if (!renderer_) {
        GlRenderer::Options options;
        options.warmUp = true;
        renderer_ = std::make_unique<GlRenderer>(options);
    }
}

void GlWindow::Draw(const RenderFrame& frame) {
    // MakeCurrent comes last, so a hidden or empty window does not create a context.
    if (!isExposed() || Width() <= 0 || Height() <= 0 || !MakeCurrent()) {
        return;
    }
    EnsureFramebuffer();
    framebuffer_->bind();
    renderer_->Render(frame, Width(), Height());
    // A null target stands for the window's own framebuffer; the copy must precede the swap that
    // shows it.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, framebuffer_.get());
    context_->swapBuffers(this);
}

ImageCodec::Image GlWindow::ReadLastFrame() {
    if (!framebuffer_ || !MakeCurrent()) {
        return {};
    }
    framebuffer_->bind();
    // The size comes from the framebuffer, since the window may have been resized after the last
    // draw.
    return GlRenderer::ReadPixels(framebuffer_->width(), framebuffer_->height());
}

GlRenderer::Stats GlWindow::Stats() const { return renderer_ ? renderer_->GetStats() : GlRenderer::Stats{}; }

// Qt counts from the top left in device-independent pixels; the engine from the bottom left in pixels.
Vector2 GlWindow::ToScreen(QPointF position) const {
    const double ratio = devicePixelRatio();
    // In a window 1200 pixels high with ratio 2, Qt's (10, 20) becomes (20, 1160).
    return Vector2(static_cast<float>(position.x() * ratio), static_cast<float>(Height() - position.y() * ratio));
}

void GlWindow::mousePressEvent(QMouseEvent* event) {
    if (const int button = ButtonIndex(event->button()); button >= 0) {
        engine_.input().QueueButton(button, true, ToScreen(event->position()));
    }
}

void GlWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (const int button = ButtonIndex(event->button()); button >= 0) {
        engine_.input().QueueButton(button, false, ToScreen(event->position()));
    }
}

void GlWindow::mouseMoveEvent(QMouseEvent* event) { engine_.input().QueuePointerMove(ToScreen(event->position())); }

void GlWindow::wheelEvent(QWheelEvent* event) {
    // The position is queued before the scroll, so the pointer is already in place when the scroll
    // follows.
    engine_.input().QueuePointerMove(ToScreen(event->position()));
    const QPoint angle = event->angleDelta();
    // An angle of 240 scrolls two steps; a fine wheel's 60 scrolls half a step.
    engine_.input().QueueScroll(Vector2(angle.x() / kAngleUnitsPerStep, angle.y() / kAngleUnitsPerStep));
}

bool GlWindow::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A scale change of 0.1 scrolls one step. Returning true marks the gesture as handled.
            engine_.input().QueueScroll(Vector2(0.0f, static_cast<float>(gesture->value()) * kStepsPerPinchScale));
            return true;
        }
    }
    return QWindow::event(event);
}

void GlWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        engine_.input().QueueKey(QtKeyMap::FromQt(event->key()), true);
    }
}

void GlWindow::keyReleaseEvent(QKeyEvent* event) {
    // While a key is held, auto-repeat can also send releases; passing them on would make the key
    // look released.
    if (!event->isAutoRepeat()) {
        engine_.input().QueueKey(QtKeyMap::FromQt(event->key()), false);
    }
}

void GlWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    // The event carries device-independent sizes; the engine gets the same pixels that ToScreen
    // counts in.
    engine_.screen().SetSize(Width(), Height());
}

}  // namespace platform

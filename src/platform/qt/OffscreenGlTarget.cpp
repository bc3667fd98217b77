/*
 * Builds surface, context, framebuffer and renderer in that order, each needing the one before,
 * and throws at the first that fails. Drawing and reading both go through Bind, so they do not
 * depend on which context was current before.
 */
#include "platform/qt/OffscreenGlTarget.h"

#include "platform/core/Exceptions.h"
#include "platform/qt/GlSurfaceFormat.h"

namespace platform {

OffscreenGlTarget::OffscreenGlTarget(int width, int height, GlRenderer::Options renderer)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentException("The offscreen size must be positive");
    }
    const QSurfaceFormat format = GlSurfaceFormat::Default();
    surface_.setFormat(format);
    // The context can be made current only on a surface that has been created.
    surface_.create();
    context_.setFormat(format);
    if (!context_.create() || !context_.makeCurrent(&surface_)) {
        throw InvalidOperationException("No OpenGL context for offscreen rendering (is there an X display?)");
    }
    if (!GlSurfaceFormat::IsSufficient(context_.format())) {
        throw InvalidOperationException("OpenGL 3.3 core or ES 3.0 is needed for rendering");
    }
    framebuffer_ =
        std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    // A framebuffer object can exist and still be unusable, so the pointer alone proves nothing.
    if (!framebuffer_->isValid()) {
        throw InvalidOperationException("The offscreen framebuffer cannot be created");
    }
    renderer_ = std::make_unique<GlRenderer>(renderer);
}

OffscreenGlTarget::~OffscreenGlTarget() {
    // GL objects go while their context is current.
    context_.makeCurrent(&surface_);
    renderer_.reset();
    framebuffer_.reset();
    context_.doneCurrent();
}

void OffscreenGlTarget::Bind() {
    context_.makeCurrent(&surface_);
    framebuffer_->bind();
}

void OffscreenGlTarget::Draw(const RenderFrame& frame) {
    Bind();
    renderer_->Render(frame, width_, height_);
    drawn_ = true;
}

ImageCodec::Image OffscreenGlTarget::ReadLastFrame() {
    // The framebuffer exists from construction on, so a flag has to tell whether it holds a frame
    // yet.
    if (!drawn_) {
        return {};
    }
    Bind();
    return GlRenderer::ReadPixels(width_, height_);
}

}  // namespace platform

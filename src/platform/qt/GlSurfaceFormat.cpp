/*
 * Picks the format to request from the GL flavour Qt has loaded, then judges the context that was
 * really made, which may differ from the request.
 */
#include "platform/qt/GlSurfaceFormat.h"

#include <QOpenGLContext>

namespace platform {

QSurfaceFormat GlSurfaceFormat::Default() {
    QSurfaceFormat format;
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGLES) {
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(3, 0);
    } else {
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

bool GlSurfaceFormat::IsSufficient(const QSurfaceFormat& actual) {
    // Pairs compare the major number first: 4.1 passes against 3.3, 3.2 does not.
    const auto needed = actual.renderableType() == QSurfaceFormat::OpenGLES ? qMakePair(3, 0) : qMakePair(3, 3);
    return actual.version() >= needed;
}

}  // namespace platform

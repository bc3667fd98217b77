#pragma once

#include <QSurfaceFormat>

namespace platform {

// The context the renderer needs: OpenGL 3.3 core (or ES 3.0) with depth and stencil.
class GlSurfaceFormat {
  public:
    static QSurfaceFormat Default();
    // Whether a context made with Default() got what the renderer needs.
    static bool IsSufficient(const QSurfaceFormat& actual);
};

}  // namespace platform

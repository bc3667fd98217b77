#pragma once

#include <QOpenGLExtraFunctions>
#include <string>

namespace benchsupport {

// The plain way's shader program: the two sources, without a version line, compiled and linked in the current
// context (GLSL 3.30 core, or 3.00 ES with high precision).
GLuint BareGlProgram(QOpenGLExtraFunctions& gl, const std::string& vertex, const std::string& fragment);

}  // namespace benchsupport

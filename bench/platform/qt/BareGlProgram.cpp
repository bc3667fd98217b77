/*
 * Joins a vertex and a fragment source into one linked GL program, whose name the caller then owns
 * and deletes.
 */
#include "platform/qt/BareGlProgram.h"

#include <QOpenGLContext>
#include <utility>

namespace benchsupport {

GLuint BareGlProgram(QOpenGLExtraFunctions& gl, const std::string& vertex, const std::string& fragment) {
    const bool es = QOpenGLContext::currentContext()->isOpenGLES();
    const std::string version = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const GLuint program = gl.glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, version + vertex}, std::pair{GL_FRAGMENT_SHADER, version + fragment}}) {
        const GLuint shader = gl.glCreateShader(type);
        const char* text = source.c_str();
        gl.glShaderSource(shader, 1, &text, nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        // An attached shader is only marked for deletion here; GL frees it once the program is
        // deleted, so callers have just the program to release.
        gl.glDeleteShader(shader);
    }
    gl.glLinkProgram(program);
    return program;
}

}  // namespace benchsupport

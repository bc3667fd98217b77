/*
 * Builds one GLSL program for each kind of shader and maps material shader names to those kinds.
 * The sources below have no version line; Build adds one to suit the current context, compiles and
 * links the pair, and looks up the uniform locations once. All programs are made in the
 * constructor, so a broken source throws there rather than at the first draw. A context must be
 * current for building and for destruction.
 */
#include "platform/qt/GlShaderLibrary.h"

#include <QOpenGLContext>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// Shared by all kinds but Line, so its outputs are the inputs every fragment source declares, used
// or not. Texture coordinates are scaled, then shifted: 0.25 with scale 2 and offset 0.5 becomes
// 1.0. Colour and coordinates may come without an array, in which case GL supplies its constant
// attribute values.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform vec4 uUvScaleOffset;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Each vertex moves sideways across the line's direction on screen, by half the width in view units.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aTangent;
layout(location = 3) in vec2 aSideWidth;
uniform mat4 uModelView;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 position = uModelView * vec4(aPosition, 1.0);
    vec2 direction = (uModelView * vec4(aTangent, 0.0)).xy;
    direction = dot(direction, direction) > 1e-12 ? normalize(direction) : vec2(1.0, 0.0);
    position.xy += vec2(-direction.y, direction.x) * aSideWidth.x * aSideWidth.y * 0.5;
    vColor = aColor;
    vUv = vec2(0.0);
    gl_Position = uProjection * position;
}
)";

// Also used with the line vertex source, which writes the same two outputs.
constexpr const char* kVertexColorFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vColor * uColor; }
)";

// The vertex colour is left out on purpose of the product, so geometry uploaded with colours looks
// the same here as geometry without.
constexpr const char* kTextureFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

// Sprites and UI: the texture tinted by the vertex colour (the graphic's colour) and the material colour.
constexpr const char* kSpriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor * uColor; }
)";

// The category's colour and alpha, once per pixel: the stencil keeps overlapping triangles from blending twice.
constexpr const char* kOverlayFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// A translucent surface, slightly lighter towards the far edge of its texture coordinates.
constexpr const char* kWaterFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    float sheen = 0.9 + 0.1 * clamp(vUv.y, 0.0, 1.0);
    fragColor = vec4(uColor.rgb * vColor.rgb * sheen, uColor.a * vColor.a);
}
)";

}  // namespace

// The enum value is the index into programs_, so a new kind needs its own entry here. UnlitTexture
// and UnlitTransparent are built from the same sources; what sets them apart is the blending and
// depth state chosen by the renderer.
GlShaderLibrary::GlShaderLibrary(QOpenGLExtraFunctions& gl) : gl_(gl) {
    using enum Kind;
    programs_[static_cast<int>(UnlitColor)] = Build(kMeshVertex, kVertexColorFragment);
    programs_[static_cast<int>(UnlitTexture)] = Build(kMeshVertex, kTextureFragment);
    programs_[static_cast<int>(UnlitTransparent)] = Build(kMeshVertex, kTextureFragment);
    programs_[static_cast<int>(StencilOverlay)] = Build(kMeshVertex, kOverlayFragment);
    programs_[static_cast<int>(Water)] = Build(kMeshVertex, kWaterFragment);
    programs_[static_cast<int>(SpritesDefault)] = Build(kMeshVertex, kSpriteFragment);
    programs_[static_cast<int>(Line)] = Build(kLineVertex, kVertexColorFragment);
}

GlShaderLibrary::~GlShaderLibrary() {
    for (const auto& program : programs_) {
        gl_.glDeleteProgram(program.id);
    }
}

// Names are compared whole and with case. Two names share the sprite program, and a name that
// matches none, an empty one included, falls back to UnlitColor, so a material is still drawn.
GlShaderLibrary::Kind GlShaderLibrary::KindOf(std::string_view shaderName) {
    if (shaderName == kUnlitTexture) return Kind::UnlitTexture;
    if (shaderName == kUnlitTransparent) return Kind::UnlitTransparent;
    if (shaderName == kSpritesDefault || shaderName == kUiDefault) return Kind::SpritesDefault;
    if (shaderName == kStencilOverlay) return Kind::StencilOverlay;
    if (shaderName == kWater) return Kind::Water;
    return Kind::UnlitColor;
}

std::string GlShaderLibrary::Versioned(std::string_view body, bool es, bool fragment) {
    // GLSL wants the version directive before everything else but blanks and comments, so it goes
    // in front of the body, which itself begins with a line break.
    std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
    if (es) {
        // ES fragment shaders have no default precision for floats and would not compile without
        // one. Vertex positions get highp.
        source += fragment ? "precision mediump float;\n" : "precision highp float;\n";
    }
    return source.append(body);
}

// Compiles both stages, links them and returns the program with its uniform locations. The context
// is asked for its type each time, so the same sources serve desktop GL and ES.
GlShaderLibrary::Program GlShaderLibrary::Build(const char* vertexBody, const char* fragmentBody) {
    const bool es = QOpenGLContext::currentContext()->isOpenGLES();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, Versioned(vertexBody, es, false));
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, Versioned(fragmentBody, es, true));
    Program program;
    program.id = gl_.glCreateProgram();
    gl_.glAttachShader(program.id, vertex);
    gl_.glAttachShader(program.id, fragment);
    gl_.glLinkProgram(program.id);
    // A shader that is still attached is only marked for deletion and goes away with its program,
    // so nothing else has to keep its handle.
    gl_.glDeleteShader(vertex);
    gl_.glDeleteShader(fragment);
    GLint linked = 0;
    gl_.glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The zeroed buffer keeps the message a valid string even if the driver writes nothing; a
        // longer log is cut to fit.
        char log[1024] = {};
        gl_.glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        throw InvalidOperationException(std::string("Shader program does not link: ") + log);
    }
    // A uniform that the linked program does not use gives -1. The overlay program, for example,
    // has no uTexture, and the renderer takes that as a sign to bind no texture.
    program.mvp = gl_.glGetUniformLocation(program.id, "uMvp");
    program.modelView = gl_.glGetUniformLocation(program.id, "uModelView");
    program.projection = gl_.glGetUniformLocation(program.id, "uProjection");
    program.color = gl_.glGetUniformLocation(program.id, "uColor");
    program.texture = gl_.glGetUniformLocation(program.id, "uTexture");
    program.uvScaleOffset = gl_.glGetUniformLocation(program.id, "uUvScaleOffset");
    return program;
}

// Returns a shader the caller has to delete, or throws with the driver's log after deleting it
// here.
GLuint GlShaderLibrary::Compile(GLenum type, const std::string& source) {
    const GLuint shader = gl_.glCreateShader(type);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its terminator. GL copies the text in
    // this call, so the string may go away afterwards.
    gl_.glShaderSource(shader, 1, &text, nullptr);
    gl_.glCompileShader(shader);
    GLint compiled = 0;
    gl_.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        gl_.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl_.glDeleteShader(shader);
        throw InvalidOperationException(std::string("Shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace platform

#pragma once

#include <QOpenGLExtraFunctions>
#include <string>
#include <string_view>

namespace platform {

// The renderer's shader programs, looked up by the material's shader name. Sources are GLSL 330 core using
// only what GLSL ES 300 also has: the ES build swaps the version line and adds a default precision.
// Needs a current context; main thread only.
class GlShaderLibrary {
  public:
    enum class Kind { UnlitColor, UnlitTexture, UnlitTransparent, StencilOverlay, Water, SpritesDefault, Line, Count };
    struct Program {
        GLuint id = 0;
        GLint mvp = -1;
        GLint modelView = -1;
        GLint projection = -1;
        GLint color = -1;
        GLint texture = -1;
        GLint uvScaleOffset = -1;
    };

    static constexpr const char* kUnlitColor = "Unlit/Color";
    static constexpr const char* kUnlitTexture = "Unlit/Texture";
    static constexpr const char* kUnlitTransparent = "Unlit/Transparent";
    static constexpr const char* kStencilOverlay = "_QUVO_Base/StencilOverlayShader";
    static constexpr const char* kWater = "_QUVO_Base/WaterShader";
    static constexpr const char* kSpritesDefault = "Sprites/Default";
    static constexpr const char* kUiDefault = "UI/Default";

    explicit GlShaderLibrary(QOpenGLExtraFunctions& gl);
    ~GlShaderLibrary();
    GlShaderLibrary(const GlShaderLibrary&) = delete;
    GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

    // Unknown names fall back to the unlit colour shader.
    static Kind KindOf(std::string_view shaderName);
    // Transparent programs blend and leave the depth buffer alone.
    static bool IsTransparent(Kind kind) { return kind != Kind::UnlitColor && kind != Kind::UnlitTexture; }
    const Program& Get(Kind kind) const { return programs_[static_cast<int>(kind)]; }

    // "#version 330 core" or "#version 300 es" and a precision line, then the body.
    static std::string Versioned(std::string_view body, bool es, bool fragment);

  private:
    QOpenGLExtraFunctions& gl_;
    Program programs_[static_cast<int>(Kind::Count)];

    Program Build(const char* vertexBody, const char* fragmentBody);
    GLuint Compile(GLenum type, const std::string& source);
};

}  // namespace platform

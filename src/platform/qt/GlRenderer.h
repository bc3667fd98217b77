#pragma once

#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <memory>

#include "platform/engine/ImageCodec.h"
#include "platform/qt/GlGeometryCache.h"
#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/GlTextureCache.h"
#include "platform/qt/RenderFrame.h"

namespace platform {

// Draws a RenderFrame with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has. Cameras draw in depth
// order into their viewports, each item through the program of its material's shader, then their canvases; the
// overlay goes over everything. Created and used with
// the same current context (which needs a stencil buffer); main thread only.
class GlRenderer {
  public:
    struct Stats {
        std::uint64_t meshUploads = 0;
        std::uint64_t textureUploads = 0;
        std::uint64_t lineBuilds = 0;
        std::uint64_t drawCalls = 0;  // of the last frame
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Into the framebuffer bound now, of this size in pixels.
    void Render(const RenderFrame& frame, int width, int height);
    Stats GetStats() const;

    // The bound framebuffer's pixels, top row first.
    static ImageCodec::Image ReadPixels(int width, int height);

  private:
    struct Target {
        const RenderFrame::Camera* camera;
        int x, y, width, height;
        bool depthTest;
    };
    QOpenGLExtraFunctions* gl_;
    std::unique_ptr<GlShaderLibrary> shaders_;
    std::unique_ptr<GlGeometryCache> geometry_;
    std::unique_ptr<GlTextureCache> textures_;
    std::int64_t frame_ = 0;
    std::uint64_t drawCalls_ = 0;
    int stencilRef_ = 0;

    void ClearAll(const glm::vec4& color, int width, int height);
    void RenderCamera(const RenderFrame& frame, const Target& target);
    void RenderOverlay(const RenderFrame& frame, int width, int height);
    void Clear(const Target& target);
    void Draw(const RenderFrame::Item& item, const Target& target);
    void ApplyState(GlShaderLibrary::Kind kind, const Target& target);
    void NextStencilRef(const Target& target);
};

}  // namespace platform

#pragma once

#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/ImageCodec.h"
#include "platform/qt/GlCachedRun.h"
#include "platform/qt/GlGeometryCache.h"
#include "platform/qt/GlOverlayOrder.h"
#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/GlTextureCache.h"
#include "platform/qt/RenderFrame.h"

namespace platform {

// Draws a RenderFrame with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has. Cameras draw in depth
// order into their viewports, each item through the program of its material's shader, then their canvases; the
// overlay goes over everything. Overlay meshes of one queue and sorting order draw in the order they showed in. A long run of overlay meshes is drawn through an off-screen copy that is redrawn
// only when it changes, since drawing them is what costs most where GL is software. Created and used with
// the same current context (which needs a stencil buffer); main thread only.
class GlRenderer {
  public:
    struct Options {
        // Overlay meshes drawn one after the other with at least this many indices in all go through a copy.
        std::size_t cachedRunMinIndices = 12000;
        // Before the first frame, draws a small run through a copy of the target's size (into the target, which the
        // frame then clears), so that the frame that first shows a large layer waits neither for the driver to
        // prepare its drawing nor for the copy's memory.
        bool warmUp = false;
    };
    struct Stats {
        std::uint64_t meshUploads = 0;
        std::uint64_t textureUploads = 0;
        // Of the texture uploads, those that replaced a picture of the same size in place.
        std::uint64_t textureUploadsInPlace = 0;
        std::uint64_t lineBuilds = 0;
        std::uint64_t drawCalls = 0;  // of the last frame
        std::uint64_t meshVertexBytes = 0;  // of every mesh upload so far
        std::size_t residentMeshes = 0;  // meshes whose buffers are held now
    };

    GlRenderer();
    explicit GlRenderer(Options options);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Into the framebuffer bound now, of this size in pixels.
    void Render(const RenderFrame& frame, int width, int height);
    Stats GetStats() const;
    // Whether this version of the mesh is uploaded.
    bool HoldsMesh(std::uint64_t id, std::uint64_t version) const { return geometry_->Holds(id, version); }

    // The bound framebuffer's pixels, top row first.
    static ImageCodec::Image ReadPixels(int width, int height);

  private:
    // Whether meshes drawn with this kind of shader need no attribute but their positions.
    static bool PositionsOnly(GlShaderLibrary::Kind kind);
    struct Target {
        const RenderFrame::Camera* camera;
        int x, y, width, height;
        bool depthTest;
    };
    struct Entry {
        const RenderFrame::Item* item;
        int queue;
        GlShaderLibrary::Kind kind;
        std::uint64_t rank;  // of overlay meshes: the order they first showed in
    };
    // Camera in depth order, run in drawing order.
    using RunSlot = std::pair<int, int>;

    Options options_;
    QOpenGLExtraFunctions* gl_;
    std::unique_ptr<GlShaderLibrary> shaders_;
    std::unique_ptr<GlGeometryCache> geometry_;
    std::unique_ptr<GlTextureCache> textures_;
    std::int64_t frame_ = 0;
    std::uint64_t drawCalls_ = 0;
    int stencilRef_ = 0;
    GLint targetFramebuffer_ = 0;
    std::map<RunSlot, std::unique_ptr<GlCachedRun>> cachedRuns_;
    // Copies of runs no longer drawn, kept with their storage for the next run that needs one.
    std::vector<std::unique_ptr<GlCachedRun>> spareRuns_;
    bool warmUpPending_ = false;
    GlOverlayOrder overlayOrder_;

    void WarmUp(int width, int height);
    void ClearAll(const glm::vec4& color, int width, int height);
    void RenderCamera(const RenderFrame& frame, const Target& target, int cameraIndex);
    std::vector<Entry> VisibleItems(const RenderFrame& frame, const Target& target);
    std::size_t RunEnd(std::vector<Entry>& visible, std::size_t begin) const;
    bool IsWorthCaching(const std::vector<Entry>& visible, std::size_t begin, std::size_t end,
                        const Target& target) const;
    bool DrawCachedRun(const std::vector<Entry>& visible, std::size_t begin, std::size_t end, const Target& target,
                       RunSlot slot);
    void DrawDepth(const std::vector<Entry>& visible, std::size_t end, const Target& target);
    void Composite(GLuint texture, const Target& target);
    GlCachedRun& CachedRunAt(RunSlot slot);
    void SpareUnusedRuns();
    void RenderOverlay(const RenderFrame& frame, int width, int height);
    void Clear(const Target& target);
    void Draw(const RenderFrame::Item& item, const Target& target);
    void SetUniforms(const GlShaderLibrary::Program& program, const glm::mat4& model, const Target& target,
                     const glm::vec4& color, const glm::vec4& uvScaleOffset);
    void ApplyState(GlShaderLibrary::Kind kind, const Target& target);
    void NextStencilRef(const Target& target);
};

}  // namespace platform

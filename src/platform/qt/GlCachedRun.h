#pragma once

#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/qt/RenderFrame.h"

namespace platform {

// An off-screen copy of a run of meshes drawn one after the other in one camera: drawn again only when what it
// shows changes, and then, when the run only grew at its end, only its new meshes. The copy holds premultiplied
// colour over a transparent clear, so laying it over the target with (1, 1 - source alpha) gives what drawing the
// run there gives. Its depth comes from the opaque meshes the camera draws before the run.
// Needs a current context; main thread only.
class GlCachedRun {
  public:
    // What a mesh item draws: two items with equal keys draw the same pixels.
    struct Key {
        int shader = 0;
        std::uint64_t mesh = 0;
        std::uint64_t meshVersion = 0;
        glm::mat4 model{1};
        glm::vec4 color{1};
        std::uint64_t texture = 0;
        std::uint64_t textureVersion = 0;
        glm::vec2 textureScale{1};
        glm::vec2 textureOffset{0};

        static Key Of(const RenderFrame::Item& item, int shader);
        bool operator==(const Key&) const = default;
    };
    // Where the run is drawn from, and the depth it is tested against.
    struct View {
        int width = 0;
        int height = 0;
        glm::mat4 view{1};
        glm::mat4 projection{1};
        std::vector<Key> depthMeshes;

        bool operator==(const View&) const = default;
    };

    explicit GlCachedRun(QOpenGLExtraFunctions& gl) : gl_(gl) {}
    ~GlCachedRun();
    GlCachedRun(const GlCachedRun&) = delete;
    GlCachedRun& operator=(const GlCachedRun&) = delete;

    // How many of the run's first items the copy already shows from this view; 0 when it must be drawn anew.
    std::size_t Held(const View& view, const std::vector<Key>& run) const;
    // Binds the copy's framebuffer to draw into, cleared when `fresh`, and records that it will show `run` from
    // `view`. False (and nothing bound) when no such framebuffer can be made here.
    bool Begin(const View& view, std::vector<Key> run, bool fresh);

    // Forgets what the copy shows, keeping its storage for the next run.
    void Reset() { run_.clear(); }

    GLuint texture() const { return colour_; }
    int& stencilRef() { return stencilRef_; }
    std::int64_t lastUsedFrame = 0;

  private:
    QOpenGLExtraFunctions& gl_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    int stencilRef_ = 0;
    View view_;
    std::vector<Key> run_;

    bool Allocate(int width, int height);
    void Release();
};

}  // namespace platform

#pragma once

#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/qt/RenderFrame.h"

namespace platform {

// GPU buffers of meshes and line strips, uploaded once per (id, version) and kept while they are drawn, and
// of UI quads, streamed as they are drawn.
// Needs a current context; main thread only.
class GlGeometryCache {
  public:
    struct Buffers {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsedFrame = 0;
        bool positionsOnly = false;
    };

    // Geometry not drawn for this many frames is released (its owner is most likely gone).
    static constexpr std::int64_t kIdleFramesBeforeRelease = 300;

    explicit GlGeometryCache(QOpenGLExtraFunctions& gl) : gl_(gl) {}
    ~GlGeometryCache();
    GlGeometryCache(const GlGeometryCache&) = delete;
    GlGeometryCache& operator=(const GlGeometryCache&) = delete;

    // positionsOnly: for shaders that read nothing but the position, only the positions are uploaded (a third of
    // the full vertex); colour and texture coordinates are then left to their defaults.
    // A released mesh is never uploaded: it draws what is held for it (nothing when none is).
    const Buffers& ForMesh(const RenderFrame::Mesh& mesh, std::int64_t frame, bool positionsOnly = false);
    // Whether this version of the mesh is uploaded.
    bool Holds(std::uint64_t meshId, std::uint64_t version) const;
    const Buffers& ForLine(const RenderFrame::Line& line, std::int64_t frame);
    const Buffers& ForQuad(const RenderFrame::Quad& quad);
    // Lets go of these meshes' buffers at once.
    void ReleaseMeshes(const std::vector<std::uint64_t>& meshIds);
    // Keeps the meshes in `released` however long they are idle: nothing could upload them again.
    void ReleaseIdle(std::int64_t frame, const std::vector<std::uint64_t>& released = {});

    std::uint64_t MeshUploads() const { return meshUploads_; }
    std::uint64_t MeshVertexBytes() const { return meshVertexBytes_; }
    std::uint64_t LineBuilds() const { return lineBuilds_; }
    // Meshes whose buffers are held.
    std::size_t ResidentMeshes() const;

  private:
    QOpenGLExtraFunctions& gl_;
    std::unordered_map<std::uint64_t, Buffers> meshes_;
    std::unordered_map<std::uint64_t, Buffers> lines_;
    Buffers quad_;
    std::uint64_t meshUploads_ = 0;
    std::uint64_t meshVertexBytes_ = 0;
    std::uint64_t lineBuilds_ = 0;

    void Upload(Buffers& buffers, const void* vertices, std::size_t vertexBytes, const std::uint32_t* indices,
                std::size_t indexCount);
    void Release(Buffers& buffers);
    void ReleaseIdle(std::unordered_map<std::uint64_t, Buffers>& map, std::int64_t frame);
};

}  // namespace platform

#include "platform/qt/GlGeometryCache.h"

#include <vector>

#include "platform/qt/LineStripBuilder.h"

namespace platform {

namespace {

struct MeshVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 uv;
};

// Triangles whose indices point past the vertices would read outside the buffer: they are dropped.
std::vector<std::uint32_t> ValidTriangles(const RenderFrame::Mesh& mesh) {
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    const std::size_t count = mesh.positions.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] < count && mesh.indices[i + 1] < count && mesh.indices[i + 2] < count) {
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        }
    }
    return indices;
}

std::vector<MeshVertex> Interleave(const RenderFrame::Mesh& mesh) {
    std::vector<MeshVertex> vertices(mesh.positions.size());
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {mesh.positions[i], hasColors ? mesh.colors[i] : glm::vec4(1),
                       hasUvs ? mesh.uvs[i] : glm::vec2(0)};
    }
    return vertices;
}

}  // namespace

GlGeometryCache::~GlGeometryCache() {
    for (auto* map : {&meshes_, &lines_}) {
        for (auto& [id, buffers] : *map) {
            Release(buffers);
        }
    }
}

const GlGeometryCache::Buffers& GlGeometryCache::ForMesh(const RenderFrame::Mesh& mesh, std::int64_t frame) {
    auto [it, created] = meshes_.try_emplace(mesh.id);
    Buffers& buffers = it->second;
    buffers.lastUsedFrame = frame;
    if (created || buffers.version != mesh.version) {
        const auto vertices = Interleave(mesh);
        const auto indices = ValidTriangles(mesh);
        Upload(buffers, vertices.data(), vertices.size() * sizeof(MeshVertex), indices.data(), indices.size());
        gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl_.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        for (GLuint i = 0; i < 3; ++i) gl_.glEnableVertexAttribArray(i);
        gl_.glBindVertexArray(0);
        buffers.version = mesh.version;
        ++meshUploads_;
    }
    return buffers;
}

const GlGeometryCache::Buffers& GlGeometryCache::ForLine(const RenderFrame::Line& line, std::int64_t frame) {
    auto [it, created] = lines_.try_emplace(line.id);
    Buffers& buffers = it->second;
    buffers.lastUsedFrame = frame;
    if (created || buffers.version != line.version) {
        using Vertex = LineStripBuilder::Vertex;
        const auto strip = LineStripBuilder::Build(line);
        Upload(buffers, strip.vertices.data(), strip.vertices.size() * sizeof(Vertex), strip.indices.data(),
               strip.indices.size());
        gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, position)));
        gl_.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, color)));
        gl_.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, tangent)));
        gl_.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, side)));
        for (GLuint i = 0; i < 4; ++i) gl_.glEnableVertexAttribArray(i);
        gl_.glBindVertexArray(0);
        buffers.version = line.version;
        ++lineBuilds_;
    }
    return buffers;
}

// Leaves the vertex array bound so that the caller can describe its attributes.
void GlGeometryCache::Upload(Buffers& buffers, const void* vertices, std::size_t vertexBytes,
                             const std::uint32_t* indices, std::size_t indexCount) {
    if (buffers.vao == 0) {
        gl_.glGenVertexArrays(1, &buffers.vao);
        gl_.glGenBuffers(1, &buffers.vbo);
        gl_.glGenBuffers(1, &buffers.ibo);
    }
    gl_.glBindVertexArray(buffers.vao);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.ibo);
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                     GL_STATIC_DRAW);
    buffers.indexCount = static_cast<GLsizei>(indexCount);
}

void GlGeometryCache::Release(Buffers& buffers) {
    gl_.glDeleteVertexArrays(1, &buffers.vao);
    gl_.glDeleteBuffers(1, &buffers.vbo);
    gl_.glDeleteBuffers(1, &buffers.ibo);
    buffers = {};
}

void GlGeometryCache::ReleaseIdle(std::int64_t frame) {
    ReleaseIdle(meshes_, frame);
    ReleaseIdle(lines_, frame);
}

void GlGeometryCache::ReleaseIdle(std::unordered_map<std::uint64_t, Buffers>& map, std::int64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame - it->second.lastUsedFrame > kIdleFramesBeforeRelease) {
            Release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform

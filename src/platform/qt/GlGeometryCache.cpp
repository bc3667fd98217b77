/*
 * Turns meshes, line strips and quads into OpenGL vertex arrays that a caller can bind and draw.
 * Meshes and lines are looked up by id and stamped with the frame; on a new id or a changed
 * version the vertices are built, Upload fills the buffers and leaves the vertex array bound, and
 * the attribute pointers are set before it is unbound. Quads share a single set of buffers that
 * each call overwrites. ReleaseIdle compares the stamps with the current frame, so the same frame
 * counter has to be passed to the look-ups and to it.
 */
#include "platform/qt/GlGeometryCache.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "platform/qt/LineStripBuilder.h"

namespace platform {

namespace {

// The interleaved vertex of full meshes and quads: the fields feed attributes 0, 1 and 2 in this
// order. DescribeMeshVertex takes stride and offsets from this struct, but the component counts
// there must be changed by hand with the field types.
struct MeshVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 uv;
};

glm::vec4 ToGlm(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Decides whether the index list can be uploaded as it lies. A length that is no multiple of 3
// fails too, so 7 indices take the filtering path, which drops the odd one. An empty list passes.
bool AllValid(const RenderFrame::Mesh& mesh) {
    const std::size_t count = mesh.positions.size();
    return mesh.indices.size() % 3 == 0 &&
           std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](std::int32_t index) {
               return index >= 0 && static_cast<std::size_t>(index) < count;
           });
}

// Triangles whose indices point outside the vertices would read outside the buffer: they are dropped.
std::vector<std::uint32_t> ValidTriangles(const RenderFrame::Mesh& mesh) {
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    const std::size_t count = mesh.positions.size();
    const auto valid = [count](std::int32_t index) { return index >= 0 && static_cast<std::size_t>(index) < count; };
    // Testing i + 2 against the size skips an incomplete last triangle and, unlike size - 2,
    // cannot wrap around on an empty list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (valid(mesh.indices[i]) && valid(mesh.indices[i + 1]) && valid(mesh.indices[i + 2])) {
            for (std::size_t k = i; k < i + 3; ++k) indices.push_back(static_cast<std::uint32_t>(mesh.indices[k]));
        }
    }
    return indices;
}

std::vector<MeshVertex> Interleave(const RenderFrame::Mesh& mesh) {
    std::vector<MeshVertex> vertices(mesh.positions.size());
    // Colours and texture coordinates count only when there is exactly one per position; otherwise
    // the whole mesh gets white or (0, 0), so no index runs past a shorter array.
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {mesh.positions[i].ToGlm(), hasColors ? ToGlm(mesh.colors[i]) : glm::vec4(1),
                       hasUvs ? mesh.uvs[i].ToGlm() : glm::vec2(0)};
    }
    return vertices;
}

// Pairs each corner with the texture coordinate of the same index: (xMin, yMin), (xMin, yMax),
// (xMax, yMax), (xMax, yMin). The index list in ForQuad relies on this walk around the edge.
std::array<MeshVertex, 4> QuadVertices(const RenderFrame::Quad& quad) {
    const Rect& uv = quad.uvRect;
    const std::array<glm::vec2, 4> uvs = {glm::vec2(uv.xMin(), uv.yMin()), glm::vec2(uv.xMin(), uv.yMax()),
                                          glm::vec2(uv.xMax(), uv.yMax()), glm::vec2(uv.xMax(), uv.yMin())};
    std::array<MeshVertex, 4> vertices;
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = {quad.corners[i].ToGlm(), ToGlm(quad.color), uvs[i]};
    }
    return vertices;
}

// Needs the target vertex array and its vertex buffer bound: glVertexAttribPointer records
// whichever GL_ARRAY_BUFFER is bound at the call, and the last argument is a byte offset into it.
void DescribeMeshVertex(QOpenGLExtraFunctions& gl) {
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                             reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                             reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                             reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint i = 0; i < 3; ++i) gl.glEnableVertexAttribArray(i);
}

static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions upload as they lie in the mesh");

// Attributes 1 and 2 off: the shader reads their defaults.
void DescribePositions(QOpenGLExtraFunctions& gl) {
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    gl.glEnableVertexAttribArray(0);
    // The vertex array may have held full vertices before; left enabled, these attributes would
    // keep reading the buffer with the old stride and offsets.
    gl.glDisableVertexAttribArray(1);
    gl.glDisableVertexAttribArray(2);
}

}  // namespace

GlGeometryCache::~GlGeometryCache() {
    for (auto* map : {&meshes_, &lines_}) {
        for (auto& [id, buffers] : *map) {
            Release(buffers);
        }
    }
    // Release resets the handles to 0, and glDelete* ignores 0, so map entries that were never
    // uploaded need no such test.
    if (quad_.vao != 0) {
        Release(quad_);
    }
}

// The returned reference survives later insertions, as unordered_map does not move its elements,
// but ends when a release erases the entry.
const GlGeometryCache::Buffers& GlGeometryCache::ForMesh(const RenderFrame::Mesh& mesh, std::int64_t frame,
                                                         bool positionsOnly) {
    auto [it, created] = meshes_.try_emplace(mesh.id);
    Buffers& buffers = it->second;
    buffers.lastUsedFrame = frame;
    // Checked after the frame stamp but before the version, so a held older version stays in use.
    // A new entry is returned with vao 0 and indexCount 0.
    if (mesh.released) {
        return buffers;
    }
    // There is one entry per id, so asking for the same mesh alternately with and without
    // positionsOnly uploads it again at each switch.
    if (created || buffers.version != mesh.version || buffers.positionsOnly != positionsOnly) {
        // A mesh whose triangles all name its vertices (every mesh of the engine) uploads its own indices; only a
        // malformed one is copied without its bad triangles.
        std::vector<std::uint32_t> filtered;
        const bool valid = AllValid(mesh);
        if (!valid) {
            filtered = ValidTriangles(mesh);
        }
        // The cast is sound because AllValid has ruled out negative indices, and other int32
        // values read the same as uint32. The filtered list is declared outside the if because
        // this pointer must stay good until Upload.
        const auto* indices = valid ? reinterpret_cast<const std::uint32_t*>(mesh.indices.data()) : filtered.data();
        const std::size_t indexCount = valid ? mesh.indices.size() : filtered.size();
        if (positionsOnly) {
            Upload(buffers, mesh.positions.data(), mesh.positions.size_bytes(), indices, indexCount);
            DescribePositions(gl_);
            meshVertexBytes_ += mesh.positions.size_bytes();
        } else {
            const auto vertices = Interleave(mesh);
            Upload(buffers, vertices.data(), vertices.size() * sizeof(MeshVertex), indices, indexCount);
            DescribeMeshVertex(gl_);
            meshVertexBytes_ += vertices.size() * sizeof(MeshVertex);
        }
        gl_.glBindVertexArray(0);
        buffers.version = mesh.version;
        buffers.positionsOnly = positionsOnly;
        ++meshUploads_;
    }
    return buffers;
}

// The vao test matters: an entry made for a released mesh has version 0 without any buffers, and
// would otherwise pass for an uploaded version 0.
bool GlGeometryCache::Holds(std::uint64_t meshId, std::uint64_t version) const {
    const auto found = meshes_.find(meshId);
    return found != meshes_.end() && found->second.vao != 0 && found->second.version == version;
}

std::size_t GlGeometryCache::ResidentMeshes() const {
    return static_cast<std::size_t>(
        std::count_if(meshes_.begin(), meshes_.end(), [](const auto& pair) { return pair.second.vao != 0; }));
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

// One buffer for every quad: each is uploaded just before it is drawn.
const GlGeometryCache::Buffers& GlGeometryCache::ForQuad(const RenderFrame::Quad& quad) {
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr std::uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    const auto vertices = QuadVertices(quad);
    if (quad_.vao == 0) {
        Upload(quad_, vertices.data(), sizeof vertices, kIndices, std::size(kIndices));
        DescribeMeshVertex(gl_);
    } else {
        // The buffer keeps its name, so the attribute pointers and indices recorded at the first
        // upload still hold and only the vertices are replaced. The next quad overwrites them, so
        // this one must be drawn first.
        gl_.glBindBuffer(GL_ARRAY_BUFFER, quad_.vbo);
        gl_.glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STREAM_DRAW);
    }
    gl_.glBindVertexArray(0);
    return quad_;
}

// Leaves the vertex array bound so that the caller can describe its attributes.
void GlGeometryCache::Upload(Buffers& buffers, const void* vertices, std::size_t vertexBytes,
                             const std::uint32_t* indices, std::size_t indexCount) {
    if (buffers.vao == 0) {
        gl_.glGenVertexArrays(1, &buffers.vao);
        gl_.glGenBuffers(1, &buffers.vbo);
        gl_.glGenBuffers(1, &buffers.ibo);
    }
    // Bound before the index buffer, because the GL_ELEMENT_ARRAY_BUFFER binding is stored in the
    // vertex array. That is also why callers unbind it afterwards: a later index buffer binding
    // would otherwise change this entry.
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

// Unknown or repeated ids are skipped. A mesh that comes back later gets a new entry and is
// uploaded again.
void GlGeometryCache::ReleaseMeshes(const std::vector<std::uint64_t>& meshIds) {
    for (const std::uint64_t id : meshIds) {
        if (const auto found = meshes_.find(id); found != meshes_.end()) {
            Release(found->second);
            meshes_.erase(found);
        }
    }
}

// The released meshes count as used in this frame: one look-up each, where a search of the list per idle mesh
// grows with both.
void GlGeometryCache::ReleaseIdle(std::int64_t frame, const std::vector<std::uint64_t>& released) {
    for (const std::uint64_t id : released) {
        if (const auto found = meshes_.find(id); found != meshes_.end()) {
            found->second.lastUsedFrame = frame;
        }
    }
    ReleaseIdle(meshes_, frame);
    ReleaseIdle(lines_, frame);
}

void GlGeometryCache::ReleaseIdle(std::unordered_map<std::uint64_t, Buffers>& map, std::int64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        // An entry last used in frame 100 is kept in frame 400 (400 - 100 is not above 300) and
        // released in frame 401.
        if (frame - it->second.lastUsedFrame > kIdleFramesBeforeRelease) {
            Release(it->second);
            // erase returns the next element, so the iterator is advanced by hand only in the
            // other branch.
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform

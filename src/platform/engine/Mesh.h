#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Bounds.h"

namespace platform {

// Triangle geometry with optional per-vertex colours, texture coordinates and normals. The data is always
// consistent, so the renderer may trust it: every triangle index names a vertex, and each optional channel is
// either empty or holds one value per vertex. version() changes with every edit, so the renderer uploads a mesh
// again only when it changed. Shared between filters through std::shared_ptr.
class Mesh {
  public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    // Normals asked for by RecalculateNormals are computed here, when first read: most meshes' shaders never do.
    const std::vector<Vector3>& normals() const;
    // Still counted once the data is released.
    std::size_t vertexCount() const { return data_ == Data::Released ? releasedVertices_ : vertices_.size(); }
    std::size_t indexCount() const { return data_ == Data::Released ? releasedIndices_ : triangles_.size(); }
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // Recalculates the bounds. Throws ArgumentException when triangles would name missing vertices; optional
    // channels of another length are resized (new entries zero, colours white).
    void SetVertices(std::vector<Vector3> vertices);
    // Three indices per triangle, each naming a vertex; throws ArgumentException otherwise.
    void SetTriangles(std::vector<std::int32_t> triangles);
    // Empty, or one per vertex; throws ArgumentException otherwise.
    void SetColors(std::vector<Color> colors);
    void SetUV(std::vector<Vector2> uv);
    void SetNormals(std::vector<Vector3> normals);
    void RecalculateBounds();
    // Flat normals of each triangle averaged per vertex, from the geometry as it is now.
    void RecalculateNormals();
    // Empties every channel and frees their memory; the mesh is readable again.
    void Clear();

    // For a mesh nobody reads again: once the renderer holds its current data, ReleaseUploaded frees the copies
    // here. Counts and bounds stay; the channels read empty, and editing needs a Clear() first.
    void MarkNoLongerReadable() {
        if (data_ == Data::Readable) {
            data_ = Data::AwaitsRelease;
        }
    }
    bool awaitsRelease() const { return data_ == Data::AwaitsRelease; }
    bool isReadable() const { return data_ != Data::Released; }
    // The renderer holds version `uploaded`: a marked mesh unchanged since lets its data go.
    void ReleaseUploaded(std::uint64_t uploaded);

  private:
    template <class T>
    void CheckChannel(const std::vector<T>& channel, const char* what) const;
    void Touch() { ++version_; }
    // Throws InvalidOperationException once the data is released.
    void CheckReadable() const;
    void FreeChannels();
    // Computes the normals RecalculateNormals asked for, before the geometry they are made from changes.
    void ComputePendingNormals() const;

    std::vector<Vector3> vertices_;
    std::vector<std::int32_t> triangles_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    mutable std::vector<Vector3> normals_;
    mutable bool normalsPending_ = false;
    Bounds bounds_;
    std::uint64_t version_ = 0;
    enum class Data { Readable, AwaitsRelease, Released };
    Data data_ = Data::Readable;
    std::size_t releasedVertices_ = 0;
    std::size_t releasedIndices_ = 0;
};

}  // namespace platform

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
    std::size_t vertexCount() const { return vertices_.size(); }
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
    // Empties every channel and frees their memory.
    void Clear();

  private:
    template <class T>
    void CheckChannel(const std::vector<T>& channel, const char* what) const;
    void Touch() { ++version_; }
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
};

}  // namespace platform

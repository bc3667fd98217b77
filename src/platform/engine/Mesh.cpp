/*
 * Keeps triangle geometry consistent while it is edited, uploaded and let go. A setter refuses
 * released data and checks its input against the rest of the mesh before storing it, then raises
 * the version. Normals are worked out late: a request only sets a flag, and the sums are done when
 * normals are read or just before the geometry changes.
 */
#include "platform/engine/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace platform {

template <class T>
void Mesh::CheckChannel(const std::vector<T>& channel, const char* what) const {
    if (!channel.empty() && channel.size() != vertices_.size()) {
        throw ArgumentException(std::string("Mesh.") + what + " needs one entry per vertex: " +
                                std::to_string(channel.size()) + " for " + std::to_string(vertices_.size()));
    }
}

const std::vector<Vector3>& Mesh::normals() const {
    ComputePendingNormals();
    return normals_;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    CheckReadable();
    // Owed normals belong to the old geometry, so they are worked out before it is replaced.
    ComputePendingNormals();
    const auto size = static_cast<std::int64_t>(vertices.size());
    // Negative indices need no test here, since SetTriangles lets none in. With 4 new vertices, a
    // triangle naming index 4 is refused and the old vertices stay.
    if (std::any_of(triangles_.begin(), triangles_.end(), [size](std::int32_t index) { return index >= size; })) {
        throw ArgumentException("Mesh.vertices has fewer vertices than the triangles name");
    }
    vertices_ = std::move(vertices);
    if (!colors_.empty()) {
        colors_.resize(vertices_.size(), Color::white());
    }
    if (!uv_.empty()) {
        uv_.resize(vertices_.size());
    }
    if (!normals_.empty()) {
        normals_.resize(vertices_.size());
    }
    RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<std::int32_t> triangles) {
    CheckReadable();
    if (triangles.size() % 3 != 0) {
        throw ArgumentException("Mesh.triangles needs three indices per triangle");
    }
    const auto size = static_cast<std::int64_t>(vertices_.size());
    if (std::any_of(triangles.begin(), triangles.end(),
                    [size](std::int32_t index) { return index < 0 || index >= size; })) {
        throw ArgumentException("Mesh.triangles is out of bounds");
    }
    ComputePendingNormals();
    triangles_ = std::move(triangles);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckReadable();
    CheckChannel(colors, "colors");
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckReadable();
    CheckChannel(uv, "uv");
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckReadable();
    CheckChannel(normals, "normals");
    normals_ = std::move(normals);
    // Drops an earlier request, which would otherwise overwrite these normals at the next read.
    normalsPending_ = false;
    Touch();
}

void Mesh::RecalculateBounds() {
    CheckReadable();
    bounds_ = Bounds();
    if (!vertices_.empty()) {
        // Starts at the first vertex, not at the origin: x values 5 and 7 give a box from 5 to 7,
        // not from 0 to 7.
        bounds_ = Bounds(vertices_.front(), Vector3::zero());
        for (const Vector3& vertex : vertices_) {
            bounds_.Encapsulate(vertex);
        }
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    CheckReadable();
    normalsPending_ = true;
    Touch();
}

void Mesh::ComputePendingNormals() const {
    if (!normalsPending_) {
        return;
    }
    normalsPending_ = false;
    std::vector<Vector3> normals(vertices_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Vector3 a = vertices_[triangles_[i]];
        const Vector3 b = vertices_[triangles_[i + 1]];
        const Vector3 c = vertices_[triangles_[i + 2]];
        // Left at its own length, twice the triangle's area, so larger triangles weigh more:
        // perpendicular edges of 2 add a length of 4, edges of 1 add 1.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        for (std::size_t k = 0; k < 3; ++k) {
            normals[triangles_[i + k]] += face;
        }
    }
    for (Vector3& normal : normals) {
        normal = normal.Normalized();
    }
    normals_ = std::move(normals);
}

void Mesh::CheckReadable() const {
    if (data_ == Data::Released) {
        throw InvalidOperationException("Mesh data is no longer readable: Clear() the mesh before setting new data");
    }
}

void Mesh::ReleaseUploaded(std::uint64_t uploaded) {
    // If version 6 was uploaded and the mesh is now at 7, the data stays, as the newer edit still
    // has to be sent.
    if (!awaitsRelease() || uploaded != version_) {
        return;
    }
    // Taken before FreeChannels empties the vectors. The version is not raised, since the uploaded
    // copy is still current.
    releasedVertices_ = vertices_.size();
    releasedIndices_ = triangles_.size();
    FreeChannels();
    data_ = Data::Released;
}

void Mesh::Clear() {
    // Also withdraws a MarkNoLongerReadable that has not taken effect yet.
    data_ = Data::Readable;
    FreeChannels();
    bounds_ = Bounds();
    Touch();
}

void Mesh::FreeChannels() {
    normalsPending_ = false;
    // Let go of the memory too: a cleared mesh is most often one that waits in a pool. Swapped with empty
    // vectors, since assigning {} keeps the capacity.
    std::vector<Vector3>().swap(vertices_);
    std::vector<std::int32_t>().swap(triangles_);
    std::vector<Color>().swap(colors_);
    std::vector<Vector2>().swap(uv_);
    std::vector<Vector3>().swap(normals_);
}

}  // namespace platform

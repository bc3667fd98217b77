/*
 * Turns the two byte blobs of a polygon row into vertices and triangle indices, refusing the whole
 * blob at the first broken rule. The vertices have to be decoded first, because their count is the
 * limit for the indices.
 */
#include "hazard_data/HazardPolygonBlobDecoder.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

namespace {

// The blobs are little-endian, as is every platform the app runs on.
static_assert(std::endian::native == std::endian::little);

template <class T>
T ReadLittleEndian(const std::uint8_t* bytes) {
    // A blob gives no alignment guarantee, so the bytes are copied instead of read through a cast
    // pointer. The caller ensures that sizeof(T) bytes are available.
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

float NarrowCoordinate(const std::uint8_t* bytes, std::size_t vertex) {
    const auto value = static_cast<float>(ReadLittleEndian<double>(bytes));
    // Checked after narrowing, because a double such as 1e39 is finite but exceeds the float
    // range.
    if (!std::isfinite(value)) {
        throw platform::FormatException("vtx: vertex " + std::to_string(vertex) + " is not a finite coordinate");
    }
    return value;
}

}  // namespace

std::vector<platform::Vector3> HazardPolygonBlobDecoder::DecodeVertices(std::span<const std::uint8_t> vtx) {
    // 48 bytes make three vertices. An empty blob passes and gives an empty list.
    if (vtx.size() % 16 != 0) {
        throw platform::FormatException("vtx: " + std::to_string(vtx.size()) + " bytes is not a multiple of 16");
    }
    std::vector<platform::Vector3> vertices(vtx.size() / 16);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::uint8_t* at = vtx.data() + i * 16;
        vertices[i] = platform::Vector3(NarrowCoordinate(at, i), NarrowCoordinate(at + 8, i), 0.0f);
    }
    return vertices;
}

std::vector<int> HazardPolygonBlobDecoder::DecodeIndices(std::span<const std::uint8_t> triIdx,
                                                         std::size_t vertexCount) {
    if (triIdx.size() % 4 != 0) {
        throw platform::FormatException("tri_idx: " + std::to_string(triIdx.size()) + " bytes is not a multiple of 4");
    }
    std::vector<int> indices(triIdx.size() / 4);
    // 20 bytes pass the check above but hold five indices, which is refused; 24 bytes hold six and
    // make two triangles.
    if (indices.size() % 3 != 0) {
        throw platform::FormatException("tri_idx: " + std::to_string(indices.size()) +
                                        " indices do not form whole triangles");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = ReadLittleEndian<std::int32_t>(triIdx.data() + i * 4);
        // The sign is tested before the cast to an unsigned type. With four vertices 0 to 3 are
        // accepted; with none, every index is refused.
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) {
            throw platform::FormatException("tri_idx: index " + std::to_string(indices[i]) + " is outside the " +
                                            std::to_string(vertexCount) + " vertices");
        }
    }
    return indices;
}

}  // namespace QUVO_Base

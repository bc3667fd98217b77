#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math/Vector3.h"

namespace QUVO_Base {

// Decodes the two geometry blobs of a polygon row. Blobs come from files on the device, so every rule is checked
// and a violation throws FormatException: nothing reads past a blob or indexes outside the vertices.
class HazardPolygonBlobDecoder {
  public:
    // Little-endian doubles, two per vertex (longitude, latitude), narrowed to (lon, lat, 0) floats; the length must
    // be a multiple of 16 and every coordinate must stay finite as a float.
    static std::vector<platform::Vector3> DecodeVertices(std::span<const std::uint8_t> vtx);

    // Little-endian 32-bit indices, three per triangle, each below vertexCount.
    static std::vector<int> DecodeIndices(std::span<const std::uint8_t> triIdx, std::size_t vertexCount);
};

}  // namespace QUVO_Base

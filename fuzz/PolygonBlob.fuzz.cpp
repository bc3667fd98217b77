// Geometry blobs come from database files on the device: decoding any bytes either yields a polygon whose every
// index is inside its vertices, or a FormatException. The hit test then runs on what was decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "hazard_data/HazardPolygonModel.h"
#include "platform/core/Exceptions.h"

using namespace QUVO_Base;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: a 2-byte length of the vtx part, 8 bytes of probe location, then vtx, then tri_idx.
    if (size < 10) {
        return 0;
    }
    const std::size_t vtxSize = std::min<std::size_t>(size - 10, data[0] | (data[1] << 8));
    float probe[2];
    std::memcpy(probe, data + 2, sizeof(probe));
    const std::span<const std::uint8_t> vtx(data + 10, vtxSize);
    const std::span<const std::uint8_t> triIdx(data + 10 + vtxSize, size - 10 - vtxSize);
    try {
        auto vertices = HazardPolygonBlobDecoder::DecodeVertices(vtx);
        auto indices = HazardPolygonBlobDecoder::DecodeIndices(triIdx, vertices.size());
        for (const int index : indices) {
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
                std::abort();
            }
        }
        const HazardPolygonModel polygon(HazardLayerItemId(1), std::move(vertices), std::move(indices),
                                         HazardCategoryId(0));
        volatile bool inside = polygon.PolygonInPoint({probe[0], probe[1]});
        (void)inside;
    } catch (const platform::FormatException&) {
        // A data error, reported by the build.
    }
    // The hit test must also stand unchecked data written into a model's fields directly.
    HazardPolygonModel raw(HazardLayerItemId(2), std::vector<platform::Vector3>(vtx.size() / 12),
                           std::vector<int>(triIdx.size() / 4), HazardCategoryId(0));
    if (!raw.vertices.empty()) {
        std::memcpy(raw.vertices.data(), vtx.data(), raw.vertices.size() * sizeof(platform::Vector3));
    }
    if (!raw.indeces.empty()) {
        std::memcpy(raw.indeces.data(), triIdx.data(), raw.indeces.size() * sizeof(int));
    }
    volatile bool inside = raw.PolygonInPoint({probe[0], probe[1]});
    (void)inside;
    return 0;
}

/*
 * Checks how vertex and triangle blobs become lists, using blobs written by HazardTestDb. A vertex
 * takes 16 bytes, two doubles that end up as floats with z at 0; an index takes 4 bytes and must
 * lie below the vertex count passed along. Malformed blobs must raise a FormatException whose text
 * names the column and the first problem.
 */
#include "hazard_data/HazardPolygonBlobDecoder.h"

#include <gtest/gtest.h>

#include <limits>

#include "hazard_data/HazardTestDb.h"
#include "platform/core/Exceptions.h"

using hazardtest::HazardTestDb;
using platform::Vector3;
using QUVO_Base::HazardPolygonBlobDecoder;

TEST(HazardPolygonBlobDecoderTest, VerticesAreNarrowedToFloats) {
    const auto vertices =
        HazardPolygonBlobDecoder::DecodeVertices(HazardTestDb::VtxBlob({{139.84734, 35.74321}, {-1.5, 2}}));
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[0], Vector3(139.84734f, 35.74321f, 0.0f));
    EXPECT_EQ(vertices[1], Vector3(-1.5f, 2.0f, 0.0f));
    // No bytes is a valid blob without vertices, not an error.
    EXPECT_TRUE(HazardPolygonBlobDecoder::DecodeVertices({}).empty());
}

TEST(HazardPolygonBlobDecoderTest, IndicesPointIntoTheVertices) {
    // With 4 vertices, 3 is the highest index allowed.
    EXPECT_EQ(HazardPolygonBlobDecoder::DecodeIndices(HazardTestDb::TriBlob({0, 2, 1, 1, 2, 3}), 4),
              (std::vector<int>{0, 2, 1, 1, 2, 3}));
}

TEST(HazardPolygonBlobDecoderTest, BadBlobsAreFormatErrors) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto vtx = HazardTestDb::VtxBlob({{1, 2}, {3, 4}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> blob;
        const char* message;
    };
    // Cutting 32 bytes to 24 leaves one and a half vertices. The value 1e300 is finite as a double
    // but beyond the float maximum of about 3.4e38, so the check has to cover the narrowed value.
    const Case vertexCases[] = {
        {"24 bytes", std::vector<std::uint8_t>(vtx.begin(), vtx.begin() + 24), "vtx: 24 bytes is not a multiple of 16"},
        {"NaN", HazardTestDb::VtxBlob({{1, std::nan("")}}), "vtx: vertex 0 is not a finite coordinate"},
        {"infinity", HazardTestDb::VtxBlob({{1, 2}, {-inf, 0}}), "vtx: vertex 1 is not a finite coordinate"},
        {"too large for a float", HazardTestDb::VtxBlob({{1e300, 0}}), "vtx: vertex 0 is not a finite coordinate"},
    };
    for (const auto& c : vertexCases) {
        try {
            HazardPolygonBlobDecoder::DecodeVertices(c.blob);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::FormatException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    auto tri = HazardTestDb::TriBlob({0, 1, 2});
    // Two indices are 8 bytes and pass the multiple of 4, but not the rule of three per triangle.
    // Index 3 is the first one past 3 vertices.
    const Case indexCases[] = {
        {"6 bytes", std::vector<std::uint8_t>(tri.begin(), tri.begin() + 6), "tri_idx: 6 bytes is not a multiple of 4"},
        {"two indices", HazardTestDb::TriBlob({0, 1}), "tri_idx: 2 indices do not form whole triangles"},
        {"past the vertices", HazardTestDb::TriBlob({0, 1, 3}), "tri_idx: index 3 is outside the 3 vertices"},
        {"negative", HazardTestDb::TriBlob({0, -1, 2}), "tri_idx: index -1 is outside the 3 vertices"},
    };
    for (const auto& c : indexCases) {
        try {
            HazardPolygonBlobDecoder::DecodeIndices(c.blob, 3);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::FormatException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

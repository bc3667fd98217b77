/*
 * Feeds small GeoJSON shapes, converted to WKB through OGR, to the triangulator and checks the
 * meshes by area, because many different triangle sets can cover one shape correctly. The helpers
 * turn a mesh back into one number that can be compared with an area worked out by hand. The tests
 * then cover sound shapes, input that is refused even when repair is allowed, and a self-crossing
 * ring that is either repaired or refused depending on the mode passed.
 */
#include "tools/hazardmap-data/PolygonTriangulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ogr_api.h>

#include <cmath>

#include "platform/core/Exceptions.h"

using QUVO_Base::DataTool::PolygonMesh;
using QUVO_Base::DataTool::PolygonTriangulator;

namespace {

using Invalid = PolygonTriangulator::Invalid;

// OGR hands over ownership of the parsed geometry, so it is destroyed here once its bytes are
// copied out. The buffer has to be sized before the export, which writes into it without growing
// it. GeoJSON that does not parse records a failure and gives an empty vector instead of ending
// the test.
std::vector<unsigned char> Wkb(const char* geoJson) {
    OGRGeometryH geometry = OGR_G_CreateGeometryFromJson(geoJson);
    EXPECT_NE(geometry, nullptr) << geoJson;
    std::vector<unsigned char> wkb(geometry != nullptr ? static_cast<size_t>(OGR_G_WkbSize(geometry)) : 0);
    if (geometry != nullptr) {
        OGR_G_ExportToIsoWkb(geometry, wkbNDR, wkb.data());
        OGR_G_DestroyGeometry(geometry);
    }
    return wkb;
}

// Here t is the offset of the triangle's first index, not the triangle's number, so callers step
// it by three. Vertex v has its longitude at 2v and its latitude at 2v + 1. The absolute value
// makes the result independent of winding order.
double TriangleArea(const PolygonMesh& mesh, size_t t) {
    const auto x = [&](size_t k) { return mesh.lonLat[2 * mesh.indices[t + k]]; };
    const auto y = [&](size_t k) { return mesh.lonLat[2 * mesh.indices[t + k] + 1]; };
    return std::abs((x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0))) / 2;
}

double MeshArea(const PolygonMesh& mesh) {
    double area = 0;
    // Writing t + 2 < size avoids subtracting from an unsigned size, which would wrap round for an
    // empty mesh. One or two leftover indices would be skipped silently, so the tests check
    // divisibility by three separately.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        area += TriangleArea(mesh, t);
    }
    return area;
}

}  // namespace

// The triangles must cover exactly the polygon: their area adds up to the polygon's (a triangle across a hole or
// outside a concave edge would add to it), and every index names a vertex.
TEST(PolygonTriangulator, TrianglesCoverPolygonsHolesAndParts) {
    // Areas are in square degrees, one per expected mesh and in part order. The hole measures 0.5
    // by 0.5, leaving 1 - 0.25 = 0.75; the L is a 2 by 2 square less a 1 by 1 corner, so 3.
    struct Case {
        const char* name;
        const char* geometry;
        std::vector<double> areas;
    } cases[] = {
        {"square", R"({"type":"Polygon","coordinates":[[[139,35],[140,35],[140,36],[139,36],[139,35]]]})", {1}},
        {"square with hole",
         R"({"type":"Polygon","coordinates":[[[139,35],[140,35],[140,36],[139,36],[139,35]],
             [[139.25,35.25],[139.25,35.75],[139.75,35.75],[139.75,35.25],[139.25,35.25]]]})",
         {0.75}},
        {"concave L", R"({"type":"Polygon","coordinates":[[[0,0],[2,0],[2,1],[1,1],[1,2],[0,2],[0,0]]]})", {3}},
        {"multipolygon",
         R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[7,5],[7,7],[5,7],[5,5]]]]})",
         {0.5, 4}},
    };
    PolygonTriangulator triangulator;
    for (const auto& c : cases) {
        const auto meshes = triangulator.Triangulate(Wkb(c.geometry), Invalid::Refuse).meshes;
        // This check has to be fatal, since the loop below uses the mesh number to index the
        // expected areas.
        ASSERT_EQ(meshes.size(), c.areas.size()) << c.name;
        for (size_t i = 0; i < meshes.size(); ++i) {
            EXPECT_NEAR(MeshArea(meshes[i]), c.areas[i], 1e-9) << c.name;
            EXPECT_EQ(meshes[i].indices.size() % 3, 0u) << c.name;
            for (const auto index : meshes[i].indices) {
                EXPECT_LT(static_cast<size_t>(index), meshes[i].VertexCount()) << c.name;
            }
        }
    }
    const auto holed = triangulator.Triangulate(Wkb(cases[1].geometry), Invalid::Refuse).meshes.front();
    // Four outer corners and four hole corners make eight: the closing point that GeoJSON repeats
    // in each ring is not stored as a vertex of its own.
    EXPECT_EQ(holed.VertexCount(), 8u);
    EXPECT_EQ(holed.minLon, 139);
    EXPECT_EQ(holed.maxLat, 36);
}

// All cases run with Repair, which shows that repairing covers invalid rings only: a wrong
// coordinate range, a wrong geometry type and an empty geometry are still refused.
TEST(PolygonTriangulator, RejectsGeometryItCannotWriteAndSaysWhy) {
    struct Case {
        const char* geometry;
        const char* reason;
    } cases[] = {
        {R"({"type":"Polygon","coordinates":[[[15567000,4265000],[15568000,4265000],[15568000,4266000],[15567000,4265000]]]})",
         "not longitude and latitude"},
        {R"({"type":"Point","coordinates":[139,35]})", "not a Polygon or MultiPolygon"},
        {R"({"type":"MultiPolygon","coordinates":[]})", "empty geometry"},
    };
    PolygonTriangulator triangulator;
    for (const auto& c : cases) {
        try {
            triangulator.Triangulate(Wkb(c.geometry), Invalid::Repair);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "accepted " << c.geometry;
        } catch (const platform::FormatException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.reason)) << c.geometry;
        }
    }
}

// A self-intersecting ring (a bow tie) keeps the area it encloses as two triangles, or is refused.
TEST(PolygonTriangulator, RepairsInvalidGeometryOrRefusesIt) {
    // The two diagonals cross at (1,1), leaving one triangle on the left side and one on the
    // right. Each has base 2 and height 1, so area 1, and together they give the 2 expected below.
    const auto bowTie = Wkb(R"({"type":"Polygon","coordinates":[[[0,0],[2,2],[2,0],[0,2],[0,0]]]})");
    PolygonTriangulator triangulator;
    const auto repaired = triangulator.Triangulate(bowTie, Invalid::Repair);
    EXPECT_THAT(repaired.repaired, ::testing::HasSubstr("Self-intersection"));
    ASSERT_EQ(repaired.meshes.size(), 2u);
    EXPECT_NEAR(MeshArea(repaired.meshes[0]) + MeshArea(repaired.meshes[1]), 2, 1e-9);
    // The inner handler checks the message and rethrows, because EXPECT_THROW looks at the
    // exception type alone and would otherwise see no exception at all.
    EXPECT_THROW(
        {
            try {
                triangulator.Triangulate(bowTie, Invalid::Refuse);
            } catch (const platform::FormatException& error) {
                EXPECT_THAT(error.what(), ::testing::HasSubstr("invalid geometry: Self-intersection"));
                throw;
            }
        },
        platform::FormatException);
    // Permission to repair must not mark a sound shape as repaired: the description stays empty.
    const auto valid = Wkb(R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]})");
    EXPECT_EQ(triangulator.Triangulate(valid, Invalid::Repair).repaired, "");
}

/*
 * Checks the generated load-test database in two ways. Through the command line, equal arguments
 * must give identical files, and refused calls must leave the disk as it was. Through the app's
 * own connection and blob decoder, the generated rows must decode, stay inside their index boxes
 * and be spread at the requested density.
 */
#include "tools/hazardmap-data/SyntheticDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "hazard_data/HashKeyUtility.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"

using QUVO_Base::DataTool::SyntheticDatabase;
using Sha = PelmoLib::Utils::HashKeyUtility;

using SyntheticDatabaseTest = ToolFixture;

TEST_F(SyntheticDatabaseTest, SameSeedSameDatabaseOtherSeedOtherDatabase) {
    const auto path = [&](const char* name) { return (dir / name).string(); };
    ASSERT_EQ(Tool({"synth", path("a.db"), "--polygons", "300", "--seed", "7"}), 0) << err;
    ASSERT_EQ(Tool({"synth", path("b.db"), "--polygons", "300", "--seed", "7"}), 0) << err;
    ASSERT_EQ(Tool({"synth", path("c.db"), "--polygons", "300", "--seed", "8"}), 0) << err;
    // Hashes cover the complete files, so anything that varies between runs, such as a time stamp
    // or the output path, would break the equality.
    EXPECT_EQ(Sha::CreateSHA256HashKeyFromFile(path("a.db")), Sha::CreateSHA256HashKeyFromFile(path("b.db")));
    EXPECT_NE(Sha::CreateSHA256HashKeyFromFile(path("a.db")), Sha::CreateSHA256HashKeyFromFile(path("c.db")));

    // An existing target is a failure of the run and exits with 1. A density of zero is a usage
    // error and exits with 2, before any file is created.
    EXPECT_EQ(Tool({"synth", path("a.db"), "--polygons", "3"}), 1);
    EXPECT_THAT(err, ::testing::HasSubstr("will not overwrite"));
    EXPECT_EQ(Tool({"synth", path("d.db"), "--polygons", "3", "--density", "0"}), 2);
    EXPECT_FALSE(std::filesystem::exists(path("d.db")));
}

// Every row must be one the app can decode, with its index box around its vertices and the layers it describes.
TEST_F(SyntheticDatabaseTest, RowsAreWellFormedAndSpreadAsAsked) {
    const auto path = (dir / "s.db").string();
    // The first number is the polygon count and the second the density: 2000 / 400 is 5 square
    // kilometres, a square with sides of about 2.24 km.
    SyntheticDatabase::Write(path, {2000, 400, 3});
    QUVO_Base::HazardDataConnection conn(path);

    // 2000 polygons at 400 per km2 fill a square of about 2.2 km around the start location.
    const auto all = conn.GetPolygons(1, 1, 139.80f, 139.90f, 35.70f, 35.80f);
    ASSERT_EQ(all.size(), 2000u);
    for (const auto& poly : all) {
        const auto vertices = QUVO_Base::HazardPolygonBlobDecoder::DecodeVertices(poly.vtx);
        // The vertex count is needed to decode the indices, so the vertices are decoded first.
        const auto indices = QUVO_Base::HazardPolygonBlobDecoder::DecodeIndices(poly.tri_idx, vertices.size());
        ASSERT_GE(vertices.size(), 6u);
        // One triangle fewer than there are vertices is what a ring around a single inner vertex
        // gives: six vertices make five triangles and 15 indices.
        ASSERT_EQ(indices.size(), 3 * (vertices.size() - 1));
        for (const auto& v : vertices) {
            ASSERT_GE(v.x, poly.min_lon);
            ASSERT_LE(v.x, poly.max_lon);
            ASSERT_GE(v.y, poly.min_lat);
            ASSERT_LE(v.y, poly.max_lat);
        }
        ASSERT_GE(poly.ctgry, 0);
        // Categories 0 to 15 match the 16 depth rows expected for layer 1 further down.
        ASSERT_LT(poly.ctgry, 16);
        ASSERT_LT(poly.max_lon - poly.min_lon, 0.05f);
    }
    // This box has its south-west corner at the start location, so it holds the north-east
    // quarter: about 2000 / 4 = 500 polygons, plus those that reach over its two inner edges. A
    // lopsided spread would fall outside the limits.
    const auto quarter = conn.GetPolygons(1, 1, 139.84734f, 139.90f, 35.74321f, 35.80f);
    EXPECT_GT(quarter.size(), 400u);
    EXPECT_LT(quarter.size(), 700u);

    const auto sub = conn.GetPolygons(1, 2, 139.80f, 139.90f, 35.70f, 35.80f);
    // The sub-layer's share is checked as a range, unlike the main layer's exact count.
    EXPECT_GT(sub.size(), 550u);
    EXPECT_LT(sub.size(), 800u);
    EXPECT_EQ(conn.GetLayerSubLayer(2), 1);
    EXPECT_EQ(conn.GetFdInfo(1).size(), 16u);
    EXPECT_EQ(conn.GetFdInfo(2).size(), 4u);
    EXPECT_EQ(conn.GetHazardType(1), 2);

    EXPECT_EQ(conn.GetPoints(3, 3, 139.80f, 139.90f, 35.70f, 35.80f).size(), 20u);
    const auto subPoints = conn.GetPoints(3, 4, 139.80f, 139.90f, 35.70f, 35.80f).size();
    EXPECT_GT(subPoints, 0u);
    EXPECT_LT(subPoints, 20u);
}

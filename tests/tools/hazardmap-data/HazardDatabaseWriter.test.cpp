#include "tools/hazardmap-data/HazardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "ToolFixture.h"
#include "hazard_data/HazardDataConnection.h"
#include "tools/hazardmap-data/SpatialOrder.h"

using QUVO_Base::HazardDataConnection;
using QUVO_Base::DataTool::HazardDatabaseWriter;
using QUVO_Base::DataTool::PolygonMesh;
using QUVO_Base::DataTool::SpatialOrder;

namespace {

// A small square around (lon, lat) as two triangles.
PolygonMesh Square(double lon, double lat) {
    PolygonMesh mesh;
    const double r = 0.0001;
    mesh.lonLat = {lon - r, lat - r, lon + r, lat - r, lon + r, lat + r, lon - r, lat + r};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.UpdateBounds();
    return mesh;
}

}  // namespace

TEST(SpatialOrderTest, HilbertKeyVisitsEveryCellOnceMovingOneCellAtATime) {
    // The curve through the 4 x 4 corner block of the grid, which it covers before leaving it.
    std::map<std::uint64_t, std::pair<int, int>> cells;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            cells[SpatialOrder::HilbertKey(x, y)] = {x, y};
        }
    }
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells.rbegin()->first, 15u);
    for (auto it = std::next(cells.begin()); it != cells.end(); ++it) {
        const auto [x0, y0] = std::prev(it)->second;
        const auto [x1, y1] = it->second;
        EXPECT_EQ(std::abs(x1 - x0) + std::abs(y1 - y0), 1) << it->first;
    }
    EXPECT_EQ(SpatialOrder::HilbertKey(65535, 0), 65536ull * 65536 - 1);
}

using HazardDatabaseWriterTest = ToolFixture;

// Rows added in scattered order come out with row ids that follow space, and their sub rows still name them.
TEST_F(HazardDatabaseWriterTest, WritesRowsInSpatialOrderKeepingTheirSubRows) {
    const auto path = (dir / "ordered.db").string();
    {
        HazardDatabaseWriter writer(path);
        // A 16 x 16 grid of squares, added column by column in a shuffled order of cells; the category is the cell.
        for (int k = 0; k < 256; ++k) {
            const int cell = (k * 97) % 256;
            const double lon = 139.8 + 0.001 * (cell % 16), lat = 35.7 + 0.001 * (cell / 16);
            const long long polyId = writer.AddPolygon(1, cell, Square(lon, lat));
            writer.AddPolygonSub(polyId, 2, cell);
            const long long pntId = writer.AddPoint(3, cell, lon, lat, "p" + std::to_string(cell), "{}");
            writer.AddPointSub(pntId, 4, cell);
        }
        writer.Commit();
    }
    HazardDataConnection conn(path);
    auto polys = conn.GetPolygons(1, 2);
    ASSERT_EQ(polys.size(), 256u);
    std::sort(polys.begin(), polys.end(), [](const auto& a, const auto& b) { return a.rowid < b.rowid; });
    for (std::size_t i = 0; i < polys.size(); ++i) {
        EXPECT_EQ(polys[i].sub_ctgry, polys[i].ctgry) << polys[i].rowid;
        if (i > 0) {
            // Consecutive row ids are neighbouring cells of the grid.
            const int a = polys[i - 1].ctgry, b = polys[i].ctgry;
            EXPECT_EQ(std::abs(a % 16 - b % 16) + std::abs(a / 16 - b / 16), 1) << polys[i].rowid;
        }
    }
    const auto points = conn.GetPoints(3, 4, 139.0f, 140.0f, 35.0f, 36.0f);
    ASSERT_EQ(points.size(), 256u);
    for (const auto& point : points) {
        EXPECT_EQ(point.title, "p" + std::to_string(point.ctgry));
        EXPECT_EQ(conn.GetPoint(point.rowid).ctgry, point.ctgry);
    }
    // The index entries belong to the rows they index, in a tree that is packed in row-id order.
    const auto one = conn.GetPolygons(1, 1, 139.8049f, 139.8051f, 35.7079f, 35.7081f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].ctgry, 8 * 16 + 5);
    QUVO_Base::DataTool::SqliteDatabase db(path, QUVO_Base::DataTool::SqliteDatabase::Mode::ReadOnly);
    auto check = db.Prepare("SELECT rtreecheck('poly_rtree')");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    auto walk = db.Prepare("SELECT rid FROM poly_rtree WHERE min_lon <= 180");
    for (long long expected = 1; expected <= 256; ++expected) {
        ASSERT_TRUE(walk.Step());
        EXPECT_EQ(walk.Integer(0), expected);
    }
}

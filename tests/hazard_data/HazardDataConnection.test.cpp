/*
 * Exercises the read queries of a hazard database connection on small SQLite files that the tests
 * build first. The fixture stores boxes, points, sub-layer links and attributes, and keeps the ids
 * of its polygons so that query results can be compared by id. Box borders count as hits
 * throughout. Some reads throw when their row is absent, while others return default values even
 * without a table or after Dispose. Further tests compare random queries with a brute-force search
 * and share one connection between threads.
 */
#include "hazard_data/HazardDataConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "hazard_data/HazardTestDb.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::HazardDataConnection;
using namespace hazardtest;

namespace {

// A set would silently hide duplicates, so the result of each insert is checked: a row returned
// twice fails the test, though the remaining rows are still collected.
std::set<int> RowIds(const std::vector<HazardDataConnection::Poly>& polys) {
    std::set<int> ids;
    for (const auto& poly : polys) {
        EXPECT_TRUE(ids.insert(poly.rowid).second) << "row " << poly.rowid << " returned twice";
    }
    return ids;
}

// Layer 10 around the query box (1,1)-(2,2); layer 11 overlaps it; sub-layer 20 of layer 10 re-uses two polygons.
class HazardDataConnectionTest : public ::testing::Test {
  protected:
    TempFolder folder;
    // Uses folder, so it must stay declared after it.
    std::string path = folder.File("fixture.db");
    int inside = 0, enclosing = 0, rightEdge = 0, corner = 0, acrossBottom = 0, outside = 0, otherLayer = 0;

    void SetUp() override {
        HazardTestDb db(path);
        // The arguments are layer, category, then minimum longitude, minimum latitude, maximum
        // longitude and maximum latitude. The box queries take both longitudes before both
        // latitudes instead.
        inside = db.AddBox(10, 0, 1.25, 1.25, 1.5, 1.5);
        // Contains the whole query box, so none of its corners lies inside the query; a search for
        // corners alone would miss it.
        enclosing = db.AddBox(10, 1, 0.0, 0.0, 3.0, 3.0);
        // Shares only the border at longitude 2.0 with the query box; the next box touches it in
        // the single point (2,2).
        rightEdge = db.AddBox(10, 2, 2.0, 1.25, 2.5, 1.5);
        corner = db.AddBox(10, 3, 2.0, 2.0, 2.5, 2.5);
        acrossBottom = db.AddBox(10, 4, 1.25, 0.5, 1.5, 1.25);
        outside = db.AddBox(10, 5, 2.25, 2.25, 2.5, 2.5);
        // Same coordinates as the first box, so only the layer filter can keep it out of results
        // for layer 10.
        otherLayer = db.AddBox(11, 0, 1.25, 1.25, 1.5, 1.5);
        db.AddSubLayer(10, 20);
        // One listed polygon lies within the query box and one beyond it, so a sub-layer query
        // must apply both the join and the box.
        db.AddPolySub(inside, 20, 7);
        db.AddPolySub(outside, 20, 8);
        const int p1 = db.AddPoint(30, 0, 1.0, 1.0, "corner", "");
        db.AddPoint(30, 1, 2.0, 1.5, "edge", "");
        // Just 0.01 past the border, where the point before it lies exactly on the border and
        // counts.
        db.AddPoint(30, 2, 2.01, 1.5, "outside", "");
        db.AddPoint(31, 0, 1.5, 1.5, "other layer", "");
        db.AddPointSub(p1, 40, 3);
        // Layer 11 gets no attribute or type rows, which makes it the case of a missing row in the
        // tests below.
        db.AddPolyAttr(10, "ff0000/00ff00", "legend_{lang}.png");
        db.AddTileAttr(10, "tiles/{zoom}/{x}/{y}.png", 14, 0.5);
        db.SetType(10, 1);
    }
};

}  // namespace

TEST_F(HazardDataConnectionTest, OpeningAMissingFileFailsAndCreatesNothing) {
    const std::string missing = folder.File("missing.db");
    // The braces matter: with parentheses this statement would declare a variable called missing
    // instead of opening the file.
    EXPECT_THROW(HazardDataConnection{missing}, platform::SQLiteException);
    // SQLite can create a missing database on opening, so the absence of a new file is checked as
    // well as the exception.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(HazardDataConnectionTest, BoxQueryReturnsEveryIntersectingPolygonOnce) {
    HazardDataConnection conn(path);
    const auto polys = conn.GetPolygons(10, 1.0f, 2.0f, 1.0f, 2.0f);
    EXPECT_EQ(RowIds(polys), (std::set<int>{inside, enclosing, rightEdge, corner, acrossBottom}));
    for (const auto& poly : polys) {
        EXPECT_EQ(poly.layerId, 10);
        // A query without a sub-layer leaves both sub-layer fields at zero.
        EXPECT_EQ(poly.sub_layerId, 0);
        EXPECT_EQ(poly.sub_ctgry, 0);
        EXPECT_EQ(poly.vtx.size(), 64u);
        EXPECT_EQ(poly.tri_idx.size(), 24u);
    }
    const auto box = std::find_if(polys.begin(), polys.end(), [&](auto& p) { return p.rowid == rightEdge; });
    EXPECT_EQ(box->ctgry, 2);
    EXPECT_EQ(box->min_lon, 2.0f);
    EXPECT_EQ(box->max_lat, 1.5f);
}

TEST_F(HazardDataConnectionTest, BoxQueryFindsNothingInAnEmptyBoxOrAnUnknownLayer) {
    HazardDataConnection conn(path);
    EXPECT_TRUE(conn.GetPolygons(10, 5.0f, 6.0f, 5.0f, 6.0f).empty());
    EXPECT_TRUE(conn.GetPolygons(99, 1.0f, 2.0f, 1.0f, 2.0f).empty());
}

TEST_F(HazardDataConnectionTest, SubLayerBoxQueryJoinsTheSubRows) {
    HazardDataConnection conn(path);
    const auto polys = conn.GetPolygons(10, 20, 1.0f, 2.0f, 1.0f, 2.0f);
    // Stops the test on a mismatch, so polys[0] below is read only when a row exists.
    ASSERT_EQ(RowIds(polys), std::set<int>{inside});
    EXPECT_EQ(polys[0].ctgry, 0);
    EXPECT_EQ(polys[0].sub_layerId, 20);
    EXPECT_EQ(polys[0].sub_ctgry, 7);
    // The join does not widen the box: the other listed polygon lies outside it.
    EXPECT_EQ(RowIds(conn.GetPolygons(10, 20, 0.0f, 3.0f, 0.0f, 3.0f)), (std::set<int>{inside, outside}));
}

TEST_F(HazardDataConnectionTest, WholeLayerQueries) {
    HazardDataConnection conn(path);
    // The six boxes of layer 10, including the one outside the query box; the seventh belongs to
    // layer 11.
    EXPECT_EQ(conn.GetPolygons(10).size(), 6u);
    EXPECT_EQ(RowIds(conn.GetPolygons(10, 20)), (std::set<int>{inside, outside}));
    EXPECT_EQ(RowIds(conn.GetPolygons(11)), std::set<int>{otherLayer});
}

TEST_F(HazardDataConnectionTest, PointsInABoxIncludeTheBordersAndFollowTheSubLayer) {
    HazardDataConnection conn(path);
    std::vector<std::string> titles;
    // Passing the layer's own id as the sub-layer reads the points of the layer itself; 40 below
    // selects the linked points instead.
    for (const auto& point : conn.GetPoints(30, 30, 1.0f, 2.0f, 1.0f, 2.0f)) {
        titles.push_back(point.title);
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"corner", "edge"}));

    const auto sub = conn.GetPoints(30, 40, 1.0f, 2.0f, 1.0f, 2.0f);
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].title, "corner");
    EXPECT_EQ(sub[0].lon, 1.0f);
    // Raising the minimum longitude to 1.5 excludes the only linked point, at longitude 1.0.
    EXPECT_TRUE(conn.GetPoints(30, 40, 1.5f, 2.0f, 1.0f, 2.0f).empty());
}

TEST_F(HazardDataConnectionTest, SingleRowReadsFailWithoutARow) {
    HazardDataConnection conn(path);
    EXPECT_EQ(conn.GetLayerSubLayer(20), 10);
    EXPECT_EQ(conn.GetSubCategory(20, outside), 8);
    EXPECT_EQ(conn.GetHazardType(10), 1);
    // 10 is a parent layer and not a sub-layer, so the lookup from sub-layer to parent finds no
    // row.
    EXPECT_THROW(conn.GetLayerSubLayer(10), platform::InvalidOperationException);
    // This polygon exists in layer 10 but is not listed in sub-layer 20; existence alone is not
    // enough.
    EXPECT_THROW(conn.GetSubCategory(20, corner), platform::InvalidOperationException);
    EXPECT_THROW(conn.GetHazardType(11), platform::InvalidOperationException);
    EXPECT_THROW(conn.GetPoint(999), platform::InvalidOperationException);
    EXPECT_THROW(conn.GetPointLayerAttribute(30, 0), platform::InvalidOperationException);
}

TEST_F(HazardDataConnectionTest, AttributeReadsThatNeverFail) {
    HazardDataConnection conn(path);
    const auto attr = conn.GetPolygonLayerAttribute(10);
    EXPECT_EQ(attr.clr, "ff0000/00ff00");
    EXPECT_EQ(attr.legend, "legend_{lang}.png");
    const auto tile = conn.GetTileLayerAttribute(10);
    EXPECT_EQ(tile.tileUrl, "tiles/{zoom}/{x}/{y}.png");
    EXPECT_EQ(tile.zoom, 14);
    EXPECT_EQ(tile.alpha, 0.5f);

    const auto noAttr = conn.GetPolygonLayerAttribute(11);
    // Without a row the result still carries the requested layer id, while the other fields keep
    // empty or zero values.
    EXPECT_EQ(noAttr.layerId, 11);
    // The joined text is empty only if all three fields are.
    EXPECT_EQ(noAttr.clr + noAttr.legend + noAttr.custom_data, "");
    const auto noTile = conn.GetTileLayerAttribute(11);
    EXPECT_EQ(noTile.layerId, 11);
    EXPECT_EQ(noTile.tileUrl, "");
    EXPECT_EQ(noTile.zoom, 0);
    EXPECT_EQ(noTile.alpha, 0.0f);
}

TEST_F(HazardDataConnectionTest, AMissingTableFailsArrayQueriesButNotTheSafeReads) {
    HazardTestDb::ExecOn(path, "DROP TABLE fd_info; DROP TABLE tile_lyr_attr; DROP TABLE poly_lyr_attr;");
    HazardDataConnection conn(path);
    // A try block is used because the message is checked as well as the type. FAIL leaves the test
    // when nothing is thrown.
    try {
        conn.GetFdInfo(10);
        FAIL() << "no error";
    } catch (const platform::SQLiteException& e) {
        EXPECT_EQ(std::string(e.what()), "no such table: fd_info");
    }
    EXPECT_EQ(conn.GetTileLayerAttribute(10).tileUrl, "");
    EXPECT_EQ(conn.GetPolygonLayerAttribute(10).clr, "");
}

TEST_F(HazardDataConnectionTest, DisposeClosesOnceAndLaterQueriesFail) {
    HazardDataConnection conn(path);
    conn.Dispose();
    conn.Dispose();
    EXPECT_THROW(conn.GetFdInfo(10), platform::InvalidOperationException);
    // The stored zoom is 14, so 0 shows that this read returns its default on a closed connection
    // where the query above throws.
    EXPECT_EQ(conn.GetTileLayerAttribute(10).zoom, 0);
}

// The nine index subqueries together must equal one plain intersection test, borders included.
TEST(HazardDataConnectionProperty, BoxQueryEqualsBruteForceIntersection) {
    TempFolder folder;
    const std::string path = folder.File("random.db");
    struct Box {
        float x0, y0, x1, y1;
    };
    // The fixed seed repeats the same boxes and queries, so a failure can be reproduced.
    std::mt19937 random(20240611);
    // Coordinates on a grid of quarters, so that boxes often share edges and corners with the queries.
    std::uniform_int_distribution<int> cell(0, 40);
    // Quarters from 0 to 10 are exact in a float, so comparisons at shared borders do not depend
    // on rounding.
    const auto coordinate = [&] { return static_cast<float>(cell(random)) / 4.0f; };
    const auto randomBox = [&] {
        float a = coordinate(), b = coordinate(), c = coordinate(), d = coordinate();
        // Orders the drawn values so that x0 <= x1 and y0 <= y1. Equal draws give a box of zero
        // width or height, which must be found too.
        return Box{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
    };
    std::map<int, Box> boxes;
    {
        HazardTestDb db(path);
        // One transaction around the 400 inserts spares SQLite a separate commit for each.
        db.Exec("BEGIN");
        for (int i = 0; i < 400; ++i) {
            const Box box = randomBox();
            boxes[db.AddBox(1, 0, box.x0, box.y0, box.x1, box.y1)] = box;
        }
        db.Exec("COMMIT");
    }
    HazardDataConnection conn(path);
    for (int q = 0; q < 200; ++q) {
        const Box query = randomBox();
        std::set<int> expected;
        for (const auto& [id, box] : boxes) {
            // Two boxes meet when neither ends before the other begins on either axis. With <= and
            // >= touching counts: x ranges 1 to 2 and 2 to 3 intersect.
            if (box.x0 <= query.x1 && box.x1 >= query.x0 && box.y0 <= query.y1 && box.y1 >= query.y0) {
                expected.insert(id);
            }
        }
        ASSERT_EQ(RowIds(conn.GetPolygons(1, query.x0, query.x1, query.y0, query.y1)), expected)
            << "query " << query.x0 << "," << query.y0 << " - " << query.x1 << "," << query.y1;
    }
}

// Builds on workers and the main thread share one connection; run under ThreadSanitizer to see it serialised.
TEST_F(HazardDataConnectionTest, ThreadsShareOneConnection) {
    HazardDataConnection conn(path);
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each worker can add to its own element
    // without a lock.
    std::vector<std::size_t> counts(4, 0);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        // t is captured by value because the loop variable changes while the worker runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                counts[t] += conn.GetPolygons(10, 1.0f, 2.0f, 1.0f, 2.0f).size();
                // Mixes a failing read into the load, so an exception on one thread must not
                // disturb queries on the others.
                EXPECT_THROW(conn.GetLayerSubLayer(10), platform::InvalidOperationException);
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(conn.GetSubCategory(20, inside), 7);
        try {
            conn.GetFdInfo(999);
        } catch (...) {
            // Records the failure without leaving the test: an exception escaping here would
            // destroy threads not yet joined and end the process.
            ADD_FAILURE();
        }
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Each worker runs 50 queries that return the five intersecting polygons, so 50 * 5 = 250. The
    // joins above make the counts readable here.
    EXPECT_EQ(counts, std::vector<std::size_t>(4, 250));
}

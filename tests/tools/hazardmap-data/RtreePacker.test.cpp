/*
 * Checks that packing an R*Tree table in place changes neither its entries nor the answers of box
 * queries. The fixture fills a table with repeatable random boxes, reads the entries back, runs
 * fixed queries and lets SQLite check the tree. The tests compare a tree with itself before and
 * after packing, or with an unpacked twin filled from the same seed, and then write to the packed
 * tree to see that it can still be edited.
 */
#include "tools/hazardmap-data/RtreePacker.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "ToolFixture.h"

using QUVO_Base::DataTool::RtreePacker;
using QUVO_Base::DataTool::SqliteDatabase;

namespace {

using Entry = std::tuple<long long, double, double, double, double>;

class RtreePackerTest : public ToolFixture {
  protected:
    // The state carries on from one Fill to the next; a test that needs the same boxes twice seeds
    // it again first.
    std::mt19937 random{20270101};

    // Coordinates on a coarse grid, so that boxes share edges and corners; row ids scattered and out of order.
    void Fill(SqliteDatabase& db, int first, int end) {
        // Steps of 1/64 of a degree, from 139 to 139.9375, are exact in the 32-bit floats an
        // R*Tree stores, so a query limit on a border compares as equal.
        std::uniform_int_distribution<int> cell(0, 60);
        const auto coordinate = [&] { return 139.0 + cell(random) / 64.0; };
        auto insert = db.Prepare("INSERT INTO poly_rtree VALUES (?, ?, ?, ?, ?)");
        for (int i = first; i < end; ++i) {
            const double a = coordinate(), b = coordinate(), c = coordinate(), d = coordinate();
            // 100003 is prime, so different values of i below it give different ids: 0 gives 1, 1
            // gives 7920, 13 gives 2945. SQLite rejects a box whose minimum exceeds its maximum,
            // hence the ordering of each pair.
            insert.Run({static_cast<long long>((i * 7919) % 100003 + 1), std::min(a, b), std::max(a, b),
                        std::min(c, d), std::max(c, d)});
        }
    }

    static std::vector<Entry> Entries(SqliteDatabase& db) {
        std::vector<Entry> entries;
        auto select = db.Prepare("SELECT * FROM poly_rtree ORDER BY rid");
        while (select.Step()) {
            entries.emplace_back(select.Integer(0), select.Double(1), select.Double(2), select.Double(3),
                                 select.Double(4));
        }
        return entries;
    }

    // The row ids in the order a walk of the tree meets them, for each of a fixed set of boxes.
    std::vector<std::vector<long long>> Walks(SqliteDatabase& db) {
        // A separate engine leaves the fixture's one untouched and gives each call the same 100
        // boxes.
        std::mt19937 boxes(7);
        std::uniform_int_distribution<int> cell(0, 60);
        auto select = db.Prepare(
            "SELECT rid FROM poly_rtree WHERE min_lon <= ? AND max_lon >= ? AND min_lat <= ? AND max_lat >= ?");
        std::vector<std::vector<long long>> walks;
        for (int q = 0; q < 100; ++q) {
            const double a = 139.0 + cell(boxes) / 64.0, b = 139.0 + cell(boxes) / 64.0;
            const double c = 139.0 + cell(boxes) / 64.0, d = 139.0 + cell(boxes) / 64.0;
            // An overlap test sets each stored minimum against the query's maximum and the
            // reverse, so the larger value is bound first; boxes that only touch count too.
            select.Bind({std::max(a, b), std::min(a, b), std::max(c, d), std::min(c, d)});
            auto& walk = walks.emplace_back();
            while (select.Step()) {
                walk.push_back(select.Integer(0));
            }
        }
        return walks;
    }

    static std::string Check(SqliteDatabase& db) {
        auto check = db.Prepare("SELECT rtreecheck('poly_rtree')");
        check.Step();
        return check.Text(0);
    }
};

std::vector<long long> Sorted(std::vector<long long> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

// Small pages make small nodes, so a few hundred entries make a tree of three levels.
TEST_F(RtreePackerTest, APackedTreeHoldsTheSameEntriesAndFindsTheSameRowsInRisingOrder) {
    SqliteDatabase db((dir / "packed.db").string(), SqliteDatabase::Mode::Create);
    // The page size must be set before the first table is created, as that fixes it for the file.
    db.Execute("PRAGMA page_size = 512; CREATE VIRTUAL TABLE poly_rtree USING rtree(rid, min_lon, max_lon, "
               "min_lat, max_lat)");
    Fill(db, 0, 400);
    const auto entries = Entries(db);
    // Taken in whatever order the unpacked tree gives and sorted below; the packed walks are
    // compared unsorted, which is what proves their rising order.
    const auto walks = Walks(db);

    db.Execute("BEGIN");
    RtreePacker::Pack(db, "poly_rtree");
    db.Execute("COMMIT");

    EXPECT_EQ(Check(db), "ok");
    EXPECT_EQ(Entries(db), entries);
    auto depth = db.Prepare("SELECT hex(substr(data, 1, 2)) FROM poly_rtree_node WHERE nodeno = 1");
    ASSERT_TRUE(depth.Step());
    // The root is node 1 and starts with the depth as two big-endian bytes. With 18 cells to a
    // node, 400 entries need 23 leaves, these need 2 parents and those a root: two levels below
    // the root.
    EXPECT_EQ(depth.Text(0), "0002");
    const auto packedWalks = Walks(db);
    ASSERT_EQ(packedWalks.size(), walks.size());
    for (std::size_t q = 0; q < walks.size(); ++q) {
        EXPECT_EQ(packedWalks[q], Sorted(walks[q])) << "box " << q;
    }
    // Full nodes split as SQLite's own when the tree is written again.
    Fill(db, 400, 450);
    EXPECT_EQ(Check(db), "ok");
    EXPECT_EQ(Entries(db).size(), entries.size() + 50);
}

// Each of the box query's nine shapes (inside, four corners, two edges across each axis), with limits on the same
// coarse grid as the boxes, so that borders meet: a packed tree answers as the unpacked one before and after it is
// edited. Capacity at a page of 512 bytes is 18 cells.
TEST_F(RtreePackerTest, APackedTreeAnswersEveryQueryShapeAsTheUnpackedOneAlsoAfterEdits) {
    // Each shape takes its limits in the same order: min_lon, max_lon, min_lat, max_lat.
    static constexpr const char* kShapes[] = {
        "min_lon >=? AND max_lon <=? AND min_lat >=? AND max_lat <=?",
        "min_lon <=? AND max_lon >=? AND min_lat <=? AND max_lat >=?",
        "min_lon >=? AND max_lon <=? AND min_lat <=? AND max_lat >=?",
        "min_lon <=? AND max_lon >=? AND min_lat >=? AND max_lat <=?",
        "min_lon <=? AND max_lon >=? AND min_lat >=? AND max_lat >=?",
        "min_lon >=? AND max_lon >=? AND min_lat <=? AND max_lat <=?",
        "min_lon <=? AND max_lon <=? AND min_lat <=? AND max_lat >=?",
        "min_lon >=? AND max_lon <=? AND min_lat >=? AND max_lat >=?",
        "min_lon <=? AND max_lon >=? AND min_lat <=? AND max_lat <=?"};
    const auto answers = [&](SqliteDatabase& db) {
        std::mt19937 boxes(11);
        std::uniform_int_distribution<int> cell(0, 60);
        std::vector<std::vector<long long>> all;
        for (const char* shape : kShapes) {
            auto select = db.Prepare(std::string("SELECT rid FROM poly_rtree WHERE ") + shape);
            for (int q = 0; q < 40; ++q) {
                std::vector<SqliteDatabase::Value> limits;
                for (int i = 0; i < 4; ++i) {
                    // The limits are not put in order, so some queries contradict themselves and
                    // must find nothing in both trees.
                    limits.emplace_back(139.0 + cell(boxes) / 64.0);
                }
                select.Bind(limits);
                auto& ids = all.emplace_back();
                while (select.Step()) {
                    ids.push_back(select.Integer(0));
                }
                ids = Sorted(std::move(ids));
            }
        }
        return all;
    };
    // Deletes first, then adds ids not used before: size 18 adds entries 18 to 27, and size 0
    // still adds one.
    const auto edit = [&](SqliteDatabase& db, int size) {
        db.Execute("DELETE FROM poly_rtree WHERE rid % 3 = 0");
        Fill(db, size, size + size / 2 + 1);
    };
    // The sizes sit around the node capacity: 18 entries fill one node, 19 need a second, and 324
    // = 18 * 18 is the most two levels hold, so 325 needs a third.
    for (const int size : {0, 1, 17, 18, 19, 324, 325, 1500}) {
        SCOPED_TRACE(size);
        SqliteDatabase plain((dir / ("plain" + std::to_string(size) + ".db")).string(), SqliteDatabase::Mode::Create);
        SqliteDatabase packed((dir / ("packed" + std::to_string(size) + ".db")).string(),
                              SqliteDatabase::Mode::Create);
        for (SqliteDatabase* db : {&plain, &packed}) {
            // Seeding per database gives both the same rows; otherwise the second would continue
            // the sequence of the first.
            random.seed(size);
            db->Execute("PRAGMA page_size = 512; CREATE VIRTUAL TABLE poly_rtree USING rtree(rid, min_lon, max_lon, "
                        "min_lat, max_lat)");
            Fill(*db, 0, size);
        }
        packed.Execute("BEGIN");
        RtreePacker::Pack(packed, "poly_rtree");
        packed.Execute("COMMIT");
        EXPECT_EQ(answers(packed), answers(plain));
        random.seed(size + 1);
        edit(plain, size);
        random.seed(size + 1);
        edit(packed, size);
        EXPECT_EQ(Check(packed), "ok");
        EXPECT_EQ(Entries(packed), Entries(plain));
        EXPECT_EQ(answers(packed), answers(plain));
    }
}

// The second table has three axes instead of two, and Pack is expected to throw rather than
// rewrite it.
TEST_F(RtreePackerTest, AnEmptyTreeStaysEmptyAndAnotherTableIsRefused) {
    SqliteDatabase db((dir / "empty.db").string(), SqliteDatabase::Mode::Create);
    db.Execute("CREATE VIRTUAL TABLE poly_rtree USING rtree(rid, min_lon, max_lon, min_lat, max_lat); "
               "CREATE VIRTUAL TABLE cube USING rtree(id, x0, x1, y0, y1, z0, z1)");
    RtreePacker::Pack(db, "poly_rtree");
    EXPECT_EQ(Check(db), "ok");
    EXPECT_TRUE(Entries(db).empty());
    EXPECT_THROW(RtreePacker::Pack(db, "cube"), std::exception);
}

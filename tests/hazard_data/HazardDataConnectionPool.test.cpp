/*
 * Checks the pool that lends out connections to one database file. Take gives an idle connection
 * if there is one and opens another if not; letting go of the pointer is what returns it. One
 * connection at most waits idle, which the tests see by comparing addresses and by counting the
 * descriptors open on the file.
 */
#include "hazard_data/HazardDataConnectionPool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "hazard_data/HazardTestDb.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::HazardDataConnectionPool;
using namespace hazardtest;

namespace {

class HazardDataConnectionPoolTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string path = folder.File("pool.db");
    int box = 0;

    // The helper database is a temporary that ends with the statement, so it does not stay around
    // beside the pool's connections. The row id is kept to recognise the polygon later.
    void SetUp() override { box = HazardTestDb(path).AddBox(1, 0, 1.0, 1.0, 2.0, 2.0); }
};

// The descriptors this process holds open on the file: one per open connection.
int OpenDescriptors(const std::string& path) {
    namespace fs = std::filesystem;
    int count = 0;
    std::error_code error;
    // Linux lists a process's descriptors as links in this folder. With an error code instead of
    // exceptions, an unreadable folder gives a count of 0, and a link that vanished reads as an
    // empty path, which matches nothing.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        count += fs::read_symlink(entry.path(), error) == fs::canonical(path) ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST_F(HazardDataConnectionPoolTest, AConnectionLetGoIsTakenAgainAndOnlyWhenIdle) {
    const auto pool = std::make_shared<HazardDataConnectionPool>(path);
    auto first = pool->Take();
    // The bare address is only compared, never followed, after the connection has been let go.
    const auto* firstAddress = first.get();
    const auto second = pool->Take();
    EXPECT_NE(second.get(), firstAddress);
    first.reset();
    const auto again = pool->Take();
    EXPECT_EQ(again.get(), firstAddress);
    EXPECT_EQ(again->GetPolygons(1, 1.5f, 1.6f, 1.5f, 1.6f).size(), 1u);
}

TEST_F(HazardDataConnectionPoolTest, OnlyOneConnectionWaitsIdleAndTheOthersCloseWhenLetGo) {
    const auto pool = std::make_shared<HazardDataConnectionPool>(path);
    auto first = pool->Take();
    auto second = pool->Take();
    auto third = pool->Take();
    ASSERT_EQ(OpenDescriptors(path), 3);
    const auto* kept = second.get();
    // The order matters: the second is let go first and takes the one idle place, so the first and
    // third find it filled and close.
    second.reset();
    first.reset();
    third.reset();
    EXPECT_EQ(OpenDescriptors(path), 1);
    const auto again = pool->Take();
    EXPECT_EQ(again.get(), kept);
    EXPECT_EQ(again->GetPolygons(1, 1.5f, 1.6f, 1.5f, 1.6f).size(), 1u);
}

TEST_F(HazardDataConnectionPoolTest, AConnectionOutlivesItsPoolAndAMissingFileFailsToOpen) {
    auto pool = std::make_shared<HazardDataConnectionPool>(path);
    const auto conn = pool->Take();
    // The borrowed connection must not depend on the pool object any more; it still answers a
    // query afterwards.
    pool.reset();
    EXPECT_EQ(conn->GetPolygons(1, 0.0f, 3.0f, 0.0f, 3.0f).front().rowid, box);

    const auto missing = std::make_shared<HazardDataConnectionPool>(folder.File("missing.db"));
    // Making a pool opens nothing, so a missing file shows only at the first Take.
    EXPECT_THROW(missing->Take(), platform::SQLiteException);
}

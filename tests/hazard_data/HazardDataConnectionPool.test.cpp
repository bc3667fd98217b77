#include "hazard_data/HazardDataConnectionPool.h"

#include <gtest/gtest.h>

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

    void SetUp() override { box = HazardTestDb(path).AddBox(1, 0, 1.0, 1.0, 2.0, 2.0); }
};

}  // namespace

TEST_F(HazardDataConnectionPoolTest, AConnectionLetGoIsTakenAgainAndOnlyWhenIdle) {
    const auto pool = std::make_shared<HazardDataConnectionPool>(path);
    auto first = pool->Take();
    const auto* firstAddress = first.get();
    const auto second = pool->Take();
    EXPECT_NE(second.get(), firstAddress);
    first.reset();
    const auto again = pool->Take();
    EXPECT_EQ(again.get(), firstAddress);
    EXPECT_EQ(again->GetPolygons(1, 1.5f, 1.6f, 1.5f, 1.6f).size(), 1u);
}

TEST_F(HazardDataConnectionPoolTest, AConnectionOutlivesItsPoolAndAMissingFileFailsToOpen) {
    auto pool = std::make_shared<HazardDataConnectionPool>(path);
    const auto conn = pool->Take();
    pool.reset();
    EXPECT_EQ(conn->GetPolygons(1, 0.0f, 3.0f, 0.0f, 3.0f).front().rowid, box);

    const auto missing = std::make_shared<HazardDataConnectionPool>(folder.File("missing.db"));
    EXPECT_THROW(missing->Take(), platform::SQLiteException);
}

#include "hazard_data/SqliteMapper.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

using QUVO_Base::SqliteMapper;
using QUVO_Base::SqliteStatementSlot;

namespace {

class SqliteMapperTest : public ::testing::Test {
  protected:
    sqlite3* db = nullptr;
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
    void TearDown() override { sqlite3_close(db); }

    int Value(SqliteStatementSlot& slot, int value) {
        SqliteMapper::Statement statement(db, slot, "SELECT ?", {value});
        EXPECT_TRUE(statement.Step());
        return statement.Int(0);
    }
};

}  // namespace

TEST_F(SqliteMapperTest, AFailedStepCarriesItsOwnMessage) {
    SqliteMapper::Statement statement(db, "SELECT abs(-9223372036854775807 - 1)", {});
    try {
        statement.Step();
        FAIL() << "the step succeeded";
    } catch (const platform::SQLiteException& e) {
        EXPECT_EQ(std::string(e.what()), "integer overflow");
    }
}

// A kept statement runs from its start with the new values; one taken while another runs is a statement of its own.
TEST_F(SqliteMapperTest, ASlotsStatementIsReusedWithNewValues) {
    SqliteStatementSlot slot;
    EXPECT_EQ(Value(slot, 1), 1);
    EXPECT_EQ(Value(slot, 2), 2);
    SqliteMapper::Statement outer(db, slot, "SELECT ?", {3});
    EXPECT_EQ(Value(slot, 4), 4);
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(outer.Int(0), 3);
    EXPECT_FALSE(outer.Step());
}

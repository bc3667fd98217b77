/*
 * Tests the command line through the fixture, which runs the tool in process and keeps its exit
 * code and both output streams. Bad usage must give code 2 with an explanation on the error
 * stream, while a run that fails on its input gives 1. The inspect report is checked against a
 * small synthetic database whose polygon count is known.
 */
#include "tools/hazardmap-data/ToolCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "tools/hazardmap-data/SyntheticDatabase.h"

using ::testing::HasSubstr;

using ToolCommandTest = ToolFixture;

TEST_F(ToolCommandTest, BadUsageExitsWithTwoAndShowsTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "usage: hazardmap-data COMMAND"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"inspect"}, "expected 1 arguments, got 0"},
        {{"synth", "x.db", "--polygons"}, "missing value after --polygons"},
        {{"synth", "x.db", "--polygon", "3"}, "unknown option --polygon"},
        {{"synth", "x.db"}, "missing --polygons"},
        {{"query", "db", "--layer", "1", "--area", "1,2,3", "--zoom", "15"}, "expected 4 comma-separated numbers"},
        {{"query", "db", "--layer", "1", "--area", "1,2,3,nan", "--zoom", "15"}, "not a finite number"},
        {{"query", "db", "--layer", "1", "--area", "1,2,3,4", "--zoom", "15", "--type", "dots"}, "--type is none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tool(c.args), 2) << c.message;
        EXPECT_THAT(err, HasSubstr(c.message));
    }
}

TEST_F(ToolCommandTest, InspectListsLayersKindsCountsAndAttributes) {
    const auto path = (dir / "s.db").string();
    // Fifty polygons at 100 per square kilometre cover half a square kilometre, roughly 350 m
    // either way from the start location. The western edge is therefore near 139.843, which is why
    // the expected text can stop at 139.8.
    QUVO_Base::DataTool::SyntheticDatabase::Write(path, {50, 100, 1});
    ASSERT_EQ(Tool({"inspect", path}), 0) << err;
    // The line break and indent are part of the expected text, tying the count to its own layer
    // heading and not just to somewhere in the report.
    EXPECT_THAT(out, HasSubstr("layer 1: flood-depth area\n  polygons 50, box lon 139.8"));
    EXPECT_THAT(out, HasSubstr("layer 2: flood-depth area, sub-layer of 1\n  polygons "));
    EXPECT_THAT(out, HasSubstr("layer 3: icon\n  points 10, box lon "));
    EXPECT_THAT(out, HasSubstr("layer 4: icon, sub-layer of 3\n  points "));
    EXPECT_THAT(out, HasSubstr("  fd_info: ctgry=15 depth=8.0 infos={"));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("missing table")));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("malformed")));

    EXPECT_EQ(Tool({"inspect", (dir / "none.db").string()}), 1);
    // Looking at a missing database must not create an empty one as a side effect of opening it.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.db"));
}

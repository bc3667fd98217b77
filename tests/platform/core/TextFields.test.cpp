/*
 * Checks the text helpers: splitting into numbered lines and into fields, trimming, and reading a
 * whole file. The file test writes to the temporary folder and removes its file again.
 */
#include "platform/core/TextFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace {

using Lines = std::vector<std::pair<int, std::string>>;

// Copies each line into a string of its own, so the result does not depend on the text passed in.
Lines LinesOf(std::string_view text) {
    Lines lines;
    platform::ForEachLine(text, [&](int number, std::string_view line) { lines.emplace_back(number, line); });
    return lines;
}

TEST(TextFields, LinesAreNumberedWithoutTheirLineEnds) {
    EXPECT_EQ(LinesOf(""), Lines{});
    EXPECT_EQ(LinesOf("a"), (Lines{{1, "a"}}));
    // Both kinds of line end are stripped, and a final one starts no further line: three entries,
    // not four.
    EXPECT_EQ(LinesOf("a\r\n\nb\n"), (Lines{{1, "a"}, {2, ""}, {3, "b"}}));
    EXPECT_EQ(LinesOf("\n\r\nlast"), (Lines{{1, ""}, {2, ""}, {3, "last"}}));
}

TEST(TextFields, FieldsKeepEmptyOnesAndTrimRemovesSpaceAtBothEnds) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(platform::CommaFields("a,,b"), (Fields{"a", "", "b"}));
    // There is one field more than there are separators, so even empty text gives one.
    EXPECT_EQ(platform::CommaFields(""), (Fields{""}));
    EXPECT_EQ(platform::SplitFields("x|y|", '|'), (Fields{"x", "y", ""}));
    EXPECT_EQ(platform::TrimText(" \t 1,2 \r\n"), "1,2");
    EXPECT_EQ(platform::TrimText(" \t\r\n"), "");
}

TEST(TextFields, ReadsAFileWholeOrSaysWhatCouldNotBeRead) {
    const auto path = std::filesystem::temp_directory_path() / "text-fields-test.txt";
    // Binary mode keeps "\r\n" unchanged, and the temporary stream closes at the end of the
    // statement, before the file is read.
    std::ofstream(path, std::ios::binary) << "one\r\ntwo";
    EXPECT_EQ(platform::ReadTextFile(path.string(), "route"), "one\r\ntwo");
    // From here the path serves as the missing file in the loop below.
    std::filesystem::remove(path);
    // A folder opens as a file here, and would read as an empty one: a recording of nothing.
    for (const auto& unreadable : {path, std::filesystem::temp_directory_path()}) {
        try {
            platform::ReadTextFile(unreadable.string(), "route");
            FAIL() << unreadable << " was read";
        } catch (const platform::IOException& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read the route \"" + unreadable.string() + "\"");
        }
    }
}

}  // namespace

/*
 * Checks the two directions of object paths against each other: splitting a slash-separated path
 * into names, and escaping a name so that it can stand as one part of such a path.
 */
#include "app/ObjectPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QUVO_Base::ObjectPath;
using Names = std::vector<std::string>;

namespace {

// An escaped backslash is used up before the slash is looked at, so two backslashes and a slash
// split while three and a slash do not.
TEST(ObjectPathTest, NamesSplitAtEverySlashButAnEscapedOne) {
    const struct {
        const char* path;
        Names names;
    } cases[] = {
        {"a", {"a"}},
        {"a/b/c", {"a", "b", "c"}},
        {"/a/b", {"a", "b"}},
        {R"(A/item_res\/{lang}\/info.html)", {"A", "item_res/{lang}/info.html"}},
        {R"(a\\/b)", {"a\\", "b"}},
        {R"(a\\\/b)", {"a\\/b"}},
        {R"(C:\x/y\)", {"C:\\x", "y\\"}},
        {"a//b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectPath::Names(c.path), c.names) << c.path;
    }
}

TEST(ObjectPathTest, EscapedNamesSplitBackIntoThemselves) {
    const Names names = {"res/{lang}/info.html", "back\\slash", "\\/", "/", "plain"};
    std::string path;
    for (const auto& name : names) {
        // The separator depends on the path built so far, so the first name must not be empty.
        path += (path.empty() ? "" : "/") + ObjectPath::Escape(name);
    }
    EXPECT_EQ(path, R"(res\/{lang}\/info.html/back\\slash/\\\//\//plain)");
    EXPECT_EQ(ObjectPath::Names(path), names);
}

}  // namespace

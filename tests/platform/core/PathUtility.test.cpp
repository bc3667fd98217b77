/*
 * Checks path joining and folder containment from tables of cases. Each loop puts its inputs into
 * the failure message, so a failing row can be recognised.
 */
#include <gtest/gtest.h>

#include "platform/core/PathUtility.h"

using platform::JoinPath;

TEST(PathUtility, JoinsAsTheRuleSays) {
    // A second part that is already absolute replaces the first: one with a leading slash, a drive
    // or a scheme. A scheme must begin with a letter, so "1:/x" is joined like a plain name.
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"/data", "main", "/data/main"},
        {"/data/", "main", "/data/main"},
        {"/data", "", "/data"},
        {"/data", "/abs/x.db", "/abs/x.db"},
        {"http://host/db", "1.zip", "http://host/db/1.zip"},
        {"http://host/db/", "https://other/2.zip", "https://other/2.zip"},
        {"res", "file:///pkg/a.png", "file:///pkg/a.png"},
        {"base", "C:\\x", "C:\\x"},
        {"base", "a://", "a://"},
        {"base", "1:/x", "base/1:/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

TEST(PathUtility, BelowMeansInsideTheFolderPartByPart) {
    // The folder itself is not below itself, and a slash at the end of the root makes no
    // difference.
    struct Case {
        const char* path;
        const char* root;
        bool below;
    } cases[] = {
        {"/pkg/assets/res/page.html", "/pkg/assets", true},
        {"/pkg/assets/res", "/pkg/assets/", true},
        {"/pkg/assets", "/pkg/assets", false},
        // A sibling whose name begins like the folder's is not inside it.
        {"/pkg/assets-private/key.txt", "/pkg/assets", false},
        {"/pkg/other.txt", "/pkg/assets", false},
        {"/etc/passwd", "/pkg/assets", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsBelow(c.path, c.root), c.below) << c.path << " in " << c.root;
    }
}

/*
 * Checks that language names and values convert both ways, and that parsing takes only the exact
 * spelling.
 */
#include "platform/services/SystemLanguage.h"

#include <gtest/gtest.h>

using platform::ParseSystemLanguage;
using platform::SystemLanguage;
using platform::SystemLanguageName;

TEST(SystemLanguageTest, EveryLanguageIsFoundByItsOwnName) {
    // Relies on the values running from 0 without gaps and on Unknown being last; a language added
    // after it would go untested.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(language)), language) << i;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Korean), "Korean");
}

TEST(SystemLanguageTest, NamesAreExact) {
    EXPECT_EQ(ParseSystemLanguage("japanese"), std::nullopt);
    EXPECT_EQ(ParseSystemLanguage("ja"), std::nullopt);
    // Even empty text gives nullopt, not Unknown.
    EXPECT_EQ(ParseSystemLanguage(""), std::nullopt);
}

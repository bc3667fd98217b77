/*
 * Checks that NumberText reads and writes numbers in one fixed form, whatever the C locale, and
 * that Parse answers unsuitable text with an empty optional.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>

using platform::NumberText;

// Spaces, a leading plus, trailing characters and non-finite words are refused. The range depends
// on the type: 1e39 exceeds float but fits double.
TEST(NumberText, OnlyTheWholeTextInTheCFormIsANumber) {
    const struct {
        const char* text;
        std::optional<float> value;
    } floats[] = {
        {"3.5", 3.5f},          {"-0.25", -0.25f},      {"1e-3", 1e-3f},        {"139.84734", 139.84734f},
        {"3,5", std::nullopt},  {"3.5x", std::nullopt}, {" 3.5", std::nullopt}, {"3.5 ", std::nullopt},
        {"", std::nullopt},     {"+1", std::nullopt},   {"nan", std::nullopt},  {"-inf", std::nullopt},
        {"1e39", std::nullopt},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(NumberText::Parse<float>(c.text), c.value) << c.text;
    }
    EXPECT_EQ(NumberText::Parse<int>("12"), 12);
    EXPECT_EQ(NumberText::Parse<int>("1.5"), std::nullopt);
    EXPECT_EQ(NumberText::Parse<int>("99999999999"), std::nullopt);
    EXPECT_EQ(NumberText::Parse<double>("1e39"), 1e39);
}

TEST(NumberText, ADecimalCommaLocaleChangesNothing) {
    // If the locale is absent nothing has changed, so stopping here leaves nothing to restore.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing: run scripts/install-deps";
    const auto parsed = NumberText::Parse<double>("34.75");
    const std::string fixed = NumberText::Fixed(2.0625, 3);
    const std::string negative = NumberText::Fixed(-1.5, 0);
    // The locale is global to the process, so it is put back before the results are checked.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(parsed, 34.75);
    EXPECT_EQ(fixed, "2.062");  // to the nearest, a tie to even as the exact value allows
    EXPECT_EQ(negative, "-2");
}

/*
 * Checks how Qt locales map onto the platform's language names, one test for each row of a table,
 * and which platform the system information reports. The mapping is a static function of the
 * locale it is given, so the rows do not depend on the language of the machine.
 */
#include "platform/qt/QtSystemInfo.h"

#include <gtest/gtest.h>

using platform::QtSystemInfo;
using platform::SystemLanguage;

namespace {

struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};

class QtSystemLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(QtSystemLanguage, MapsTheLocaleOntoTheLanguageNames) {
    EXPECT_EQ(QtSystemInfo::FromLocale(QLocale(QString::fromLatin1(GetParam().locale))), GetParam().language);
}

// Chinese is told apart by script, not by territory alone: zh_CN is Simplified, but zh_Hant_CN
// names the Traditional script and keeps it in spite of its territory. Taiwan and Hong Kong imply
// that script without naming it. The C locale has no language, hence Unknown.
INSTANTIATE_TEST_SUITE_P(Locales, QtSystemLanguage,
                         ::testing::Values(LocaleCase{"ja_JP", SystemLanguage::Japanese},
                                           LocaleCase{"en_GB", SystemLanguage::English},
                                           LocaleCase{"ko_KR", SystemLanguage::Korean},
                                           LocaleCase{"zh_CN", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_TW", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh_Hant_CN", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"fr_FR", SystemLanguage::French},
                                           LocaleCase{"nb_NO", SystemLanguage::Norwegian},
                                           LocaleCase{"C", SystemLanguage::Unknown}));

TEST(QtSystemInfoTest, ThisBuildRunsOnLinux) { EXPECT_EQ(QtSystemInfo().Platform(), platform::RuntimePlatform::Linux); }

}  // namespace

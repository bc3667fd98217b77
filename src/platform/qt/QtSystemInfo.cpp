/*
 * Reports the system language and the platform in the program's own enums. The language is worked
 * out anew at each call: the system locale goes to FromLocale, which settles Chinese by its script
 * and looks up other languages in a table. The platform is fixed at compile time by Qt's operating
 * system macros.
 */
#include "platform/qt/QtSystemInfo.h"

#include <utility>

namespace platform {
namespace {

// Searched from the top by the Qt language, so a second row for the same one would never be
// reached. Several may share a result: both written forms of Norwegian become Norwegian, and
// Serbian, Croatian and Bosnian become SerboCroatian. Chinese has no row, because the language
// alone does not tell its two variants apart.
constexpr std::pair<QLocale::Language, SystemLanguage> kLanguages[] = {
    {QLocale::Afrikaans, SystemLanguage::Afrikaans},
    {QLocale::Arabic, SystemLanguage::Arabic},
    {QLocale::Basque, SystemLanguage::Basque},
    {QLocale::Belarusian, SystemLanguage::Belarusian},
    {QLocale::Bulgarian, SystemLanguage::Bulgarian},
    {QLocale::Catalan, SystemLanguage::Catalan},
    {QLocale::Czech, SystemLanguage::Czech},
    {QLocale::Danish, SystemLanguage::Danish},
    {QLocale::Dutch, SystemLanguage::Dutch},
    {QLocale::English, SystemLanguage::English},
    {QLocale::Estonian, SystemLanguage::Estonian},
    {QLocale::Faroese, SystemLanguage::Faroese},
    {QLocale::Finnish, SystemLanguage::Finnish},
    {QLocale::French, SystemLanguage::French},
    {QLocale::German, SystemLanguage::German},
    {QLocale::Greek, SystemLanguage::Greek},
    {QLocale::Hebrew, SystemLanguage::Hebrew},
    {QLocale::Hungarian, SystemLanguage::Hungarian},
    {QLocale::Icelandic, SystemLanguage::Icelandic},
    {QLocale::Indonesian, SystemLanguage::Indonesian},
    {QLocale::Italian, SystemLanguage::Italian},
    {QLocale::Japanese, SystemLanguage::Japanese},
    {QLocale::Korean, SystemLanguage::Korean},
    {QLocale::Latvian, SystemLanguage::Latvian},
    {QLocale::Lithuanian, SystemLanguage::Lithuanian},
    {QLocale::NorwegianBokmal, SystemLanguage::Norwegian},
    {QLocale::NorwegianNynorsk, SystemLanguage::Norwegian},
    {QLocale::Polish, SystemLanguage::Polish},
    {QLocale::Portuguese, SystemLanguage::Portuguese},
    {QLocale::Romanian, SystemLanguage::Romanian},
    {QLocale::Russian, SystemLanguage::Russian},
    {QLocale::Serbian, SystemLanguage::SerboCroatian},
    {QLocale::Croatian, SystemLanguage::SerboCroatian},
    {QLocale::Bosnian, SystemLanguage::SerboCroatian},
    {QLocale::Slovak, SystemLanguage::Slovak},
    {QLocale::Slovenian, SystemLanguage::Slovenian},
    {QLocale::Spanish, SystemLanguage::Spanish},
    {QLocale::Swedish, SystemLanguage::Swedish},
    {QLocale::Thai, SystemLanguage::Thai},
    {QLocale::Turkish, SystemLanguage::Turkish},
    {QLocale::Ukrainian, SystemLanguage::Ukrainian},
    {QLocale::Vietnamese, SystemLanguage::Vietnamese},
    {QLocale::Hindi, SystemLanguage::Hindi},
};

}  // namespace

SystemLanguage QtSystemInfo::FromLocale(const QLocale& locale) {
    // Has to come before the table, which would answer Unknown. A zh_TW locale has the traditional
    // script and gives ChineseTraditional; zh_CN, like Chinese in any other script, gives
    // ChineseSimplified.
    if (locale.language() == QLocale::Chinese) {
        return locale.script() == QLocale::TraditionalHanScript ? SystemLanguage::ChineseTraditional
                                                                : SystemLanguage::ChineseSimplified;
    }
    // Only the language counts, not the territory: de_DE and de_AT both give German.
    for (const auto& [qtLanguage, language] : kLanguages) {
        if (locale.language() == qtLanguage) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage QtSystemInfo::Language() const { return FromLocale(QLocale::system()); }

// Just one branch is compiled. Android has to be tested before Linux, since Qt defines Q_OS_LINUX
// on Android too.
RuntimePlatform QtSystemInfo::Platform() const {
#if defined(Q_OS_ANDROID)
    return RuntimePlatform::Android;
#elif defined(Q_OS_IOS)
    return RuntimePlatform::IOS;
#elif defined(Q_OS_WIN)
    return RuntimePlatform::Windows;
#elif defined(Q_OS_MACOS)
    return RuntimePlatform::MacOS;
#elif defined(Q_OS_LINUX)
    return RuntimePlatform::Linux;
#else
    return RuntimePlatform::Other;
#endif
}

}  // namespace platform

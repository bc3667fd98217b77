#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The languages a device can report, named as the localisation folders and dictionaries name them.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

std::string_view SystemLanguageName(SystemLanguage language);

// The language of that exact name ("Japanese", "ChineseTraditional"), or none.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

}  // namespace platform

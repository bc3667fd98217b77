/*
 * Turns a language into its name and back through one table indexed by the enum's value.
 */
#include "platform/services/SystemLanguage.h"

#include <array>

namespace platform {
namespace {

// The names stand in the enum's order. A missing one would still compile, leaving empty text at
// the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Hindi",      "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    // A value past the table gets the last name, "Unknown"; a negative one becomes a huge index
    // and ends there too.
    return index < kNames.size() ? kNames[index] : kNames.back();
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is case-sensitive, and "Unknown" parses to Unknown rather than none.
        if (kNames[i] == name) {
            return static_cast<SystemLanguage>(i);
        }
    }
    return std::nullopt;
}

}  // namespace platform

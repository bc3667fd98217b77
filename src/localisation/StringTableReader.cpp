/*
 * Turns the raw bytes of a string table into a map from key to text. Leading byte-order marks are
 * dropped and ill-formed UTF-8 is repaired before the text is parsed as JSON and copied member by
 * member. A member that is not a string throws, so a caller gets the whole table or none of it.
 */
#include "localisation/StringTableReader.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utf8.h>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

namespace PelmoLib::Localize {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Skips byte-order marks while one stands at the start and at least one more byte follows it.
std::string_view SkipByteOrderMarks(std::string_view text) {
    while (text.size() > kBom.size() && text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

// One bad byte must not cost the language its whole table.
std::string WellFormedUtf8(std::string_view text, const std::string& address) {
    if (utf8::find_invalid(text.begin(), text.end()) == text.end()) {
        return std::string(text);
    }
    platform::EngineLog::Warning("strings[" + address + "]: ill-formed UTF-8 replaced by U+FFFD");
    std::string wellFormed;
    // Only a starting size: U+FFFD takes three bytes, so replacing single bad bytes can make the
    // text longer than the input.
    wellFormed.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(wellFormed));
    return wellFormed;
}

}  // namespace

std::unordered_map<std::string, std::string> StringTableReader::Read(std::span<const std::uint8_t> bytes,
                                                                     const std::string& address) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The repair has to come first because the parser throws on ill-formed UTF-8. Malformed JSON
    // or empty input throws the parser's own error, not a FormatException.
    const auto json = nlohmann::json::parse(WellFormedUtf8(SkipByteOrderMarks(text), address));
    if (!json.is_object()) {
        throw platform::FormatException("The string table is not a JSON object");
    }
    std::unordered_map<std::string, std::string> strings;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            throw platform::FormatException("The string table's member is not a string: " + key);
        }
        strings.emplace(key, value.get<std::string>());
    }
    return strings;
}

}  // namespace PelmoLib::Localize

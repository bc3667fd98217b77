/*
 * Turns packed values and colour text into float colours. Text that starts with '#' is parsed as
 * hex and brought to the packed form with alpha in the lowest byte; other text is looked up in a
 * table that holds such values already. Both ways end in FromBytes, so channel order and scaling
 * are settled in one place.
 */
#include "pelmolib/ColorUtility.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace PelmoLib::Utils {

namespace {

constexpr float kByteToUnit = 0.003921569f;

// Red comes from the top byte and alpha from the lowest: 0xFFA500FF gives 1, about 0.647, 0 and 1.
platform::Color FromBytes(std::uint32_t rgba) {
    return {static_cast<float>(rgba >> 24) * kByteToUnit, static_cast<float>((rgba >> 16) & 0xFFu) * kByteToUnit,
            static_cast<float>((rgba >> 8) & 0xFFu) * kByteToUnit, static_cast<float>(rgba & 0xFFu) * kByteToUnit};
}

// An empty string gives 0 rather than none, and beyond eight digits the leading ones are shifted
// out. ParseHex turns both away by length.
std::optional<std::uint32_t> HexValue(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Short forms repeat each digit: "F80" is "FF8800".
std::uint32_t Widen(std::uint32_t shortValue, int digits) {
    std::uint32_t wide = 0;
    for (int i = digits - 1; i >= 0; --i) {
        const std::uint32_t digit = (shortValue >> (i * 4)) & 0xFu;
        // Traced for "F80": 0xFF, then 0xFF88, then 0xFF8800.
        wide = (wide << 8) | (digit << 4) | digit;
    }
    return wide;
}

std::optional<platform::Color> ParseHex(std::string_view digits) {
    const auto value = HexValue(digits);
    if (!value) {
        return std::nullopt;
    }
    switch (digits.size()) {
        case 3:
            // Forms without an alpha digit become opaque: 0xFF8800 turns into 0xFF8800FF.
            return FromBytes((Widen(*value, 3) << 8) | 0xFFu);
        case 4:
            return FromBytes(Widen(*value, 4));
        case 6:
            return FromBytes((*value << 8) | 0xFFu);
        case 8:
            return FromBytes(*value);
        default:
            return std::nullopt;
    }
}

std::optional<platform::Color> ParseName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 22> kNames{{
        {"red", 0xFF0000FFu},       {"cyan", 0x00FFFFFFu},    {"blue", 0x0000FFFFu},   {"darkblue", 0x0000A0FFu},
        {"lightblue", 0xADD8E6FFu}, {"purple", 0x800080FFu},  {"yellow", 0xFFFF00FFu}, {"lime", 0x00FF00FFu},
        {"fuchsia", 0xFF00FFFFu},   {"white", 0xFFFFFFFFu},   {"silver", 0xC0C0C0FFu}, {"grey", 0x808080FFu},
        {"black", 0x000000FFu},     {"orange", 0xFFA500FFu},  {"brown", 0xA52A2AFFu},  {"maroon", 0x800000FFu},
        {"green", 0x008000FFu},     {"olive", 0x808000FFu},   {"navy", 0x000080FFu},   {"teal", 0x008080FFu},
        {"aqua", 0x00FFFFFFu},      {"magenta", 0xFF00FFFFu},
    }};
    // The search uses a lower-case copy, so "Red" matches, and a table key with a capital would
    // never be found.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, rgba] : kNames) {
        if (known == lower) {
            return FromBytes(rgba);
        }
    }
    return std::nullopt;
}

}  // namespace

platform::Color ColorUtility::GetRgbaColor(std::uint32_t color) { return FromBytes(color); }

// Empty text goes to the name table and finds nothing; a lone "#" has no digits and fails on
// length.
std::optional<platform::Color> ColorUtility::TryParseHtmlString(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        return ParseHex(text.substr(1));
    }
    return ParseName(text);
}

}  // namespace PelmoLib::Utils

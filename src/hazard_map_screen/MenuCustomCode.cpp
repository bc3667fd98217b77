/*
 * Turns the text parameters of menu items into layer identifiers, a map position or a base map
 * kind. The readers keep no state. Those for numbers split at commas where several values are
 * expected, trim each value and parse it. A failed read ends in Malformed, whose message quotes
 * the whole code.
 */
#include "hazard_map_screen/MenuCustomCode.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/TextFields.h"

namespace QUVO_Base {
namespace {

platform::FormatException Malformed(const char* expected, std::string_view code) {
    return platform::FormatException(std::string(expected) + " expected, not \"" + std::string(code) + "\"");
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads b for as long as a lasts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<HazardLayerId> MenuCustomCode::LayerIds(std::string_view code) {
    std::vector<HazardLayerId> ids;
    for (const auto field : platform::CommaFields(code)) {
        const auto value = platform::NumberText::Parse<std::int32_t>(platform::TrimText(field));
        // One bad field rejects the whole code, so a caller never gets part of a list.
        if (!value) {
            throw Malformed("layer identifiers separated by commas", code);
        }
        ids.emplace_back(*value);
    }
    return ids;
}

HazardLayerId MenuCustomCode::LayerId(std::string_view code) {
    const auto value = platform::NumberText::Parse<std::int32_t>(platform::TrimText(code));
    if (!value) {
        throw Malformed("a layer identifier", code);
    }
    return HazardLayerId(*value);
}

platform::Vector2 MenuCustomCode::Location(std::string_view code) {
    const auto fields = platform::CommaFields(code);
    // Fields after the second are ignored: "139.80,36.00,5" still gives longitude 139.80 and
    // latitude 36.00.
    if (fields.size() >= 2) {
        const auto lon = platform::NumberText::Parse<float>(platform::TrimText(fields[0]));
        const auto lat = platform::NumberText::Parse<float>(platform::TrimText(fields[1]));
        if (lon && lat) {
            return {*lon, *lat};
        }
    }
    throw Malformed("longitude and latitude separated by a comma", code);
}

TileMapType MenuCustomCode::MapType(std::string_view code) {
    if (EqualsIgnoringCase(code, "Chiriin")) {
        return TileMapType::Chiriin;
    }
    if (EqualsIgnoringCase(code, "Photo")) {
        return TileMapType::Photo;
    }
    throw Malformed("Chiriin or Photo", code);
}

}  // namespace QUVO_Base

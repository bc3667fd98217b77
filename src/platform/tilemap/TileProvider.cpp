/*
 * Holds a provider's map types in the order they were appended, finds one by its full name and
 * fills URL templates.
 */
#include "platform/tilemap/TileProvider.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/ReplaceAll.h"

namespace platform {

void TileProvider::AppendMapType(std::string title, std::string urlTemplate) {
    mapTypes_.push_back({std::move(title), std::move(urlTemplate)});
}

// Searches in order, so of two names that differ only in case the first appended wins.
const TileProvider::MapType* TileProvider::FindMapType(std::string_view fullName) const {
    const std::string wanted = ToLower(fullName);
    for (const auto& type : mapTypes_) {
        if (ToLower(id_ + "." + type.title) == wanted) {
            return &type;
        }
    }
    return nullptr;
}

// "{zoom}/{x}/{y}" with 3, 4, 2 gives "3/4/2"; a label may occur repeatedly or be absent.
std::string TileProvider::FormatUrl(std::string_view urlTemplate, int zoom, int x, int y) {
    std::string url = ReplaceAll(std::string(urlTemplate), "{zoom}", std::to_string(zoom));
    url = ReplaceAll(std::move(url), "{x}", std::to_string(x));
    return ReplaceAll(std::move(url), "{y}", std::to_string(y));
}

std::string TileProvider::ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace platform

#include "platform/tilemap/TileProvider.h"

#include <algorithm>
#include <cctype>

namespace platform {

void TileProvider::ReplaceAll(std::string& text, std::string_view label, const std::string& value) {
    if (label.empty()) {
        return;
    }
    for (auto at = text.find(label); at != std::string::npos; at = text.find(label, at + value.size())) {
        text.replace(at, label.size(), value);
    }
}

void TileProvider::AppendMapType(std::string title, std::string urlTemplate) {
    mapTypes_.push_back({std::move(title), std::move(urlTemplate)});
}

const TileProvider::MapType* TileProvider::FindMapType(std::string_view fullName) const {
    const std::string wanted = ToLower(fullName);
    for (const auto& type : mapTypes_) {
        if (ToLower(id_ + "." + type.title) == wanted) {
            return &type;
        }
    }
    return nullptr;
}

std::string TileProvider::FormatUrl(std::string_view urlTemplate, int zoom, int x, int y) {
    std::string url(urlTemplate);
    ReplaceAll(url, "{zoom}", std::to_string(zoom));
    ReplaceAll(url, "{x}", std::to_string(x));
    ReplaceAll(url, "{y}", std::to_string(y));
    return url;
}

std::string TileProvider::ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace platform

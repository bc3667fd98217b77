#pragma once

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace apptest {

// Where the hazard map screen's overlay keeps what scripts click and dumps show.
inline constexpr const char* kOverlay = "OverARMapUIWindow/Canvas/SafeArea";
inline constexpr const char* kWindowArea = "OverARMapUIWindow/Canvas/SafeArea/WindowArea";

// A component of a dumped object by its type; null when it has none.
inline const nlohmann::json* ComponentOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object["components"]) {
        if (component["type"] == type) return &component;
    }
    return nullptr;
}

// "lon, lat / zoom" of the dumped map (the object "TileMap"), as the status line of the screen wrote it.
inline std::string MapStatus(const nlohmann::json& tileMapObject) {
    const nlohmann::json* map = ComponentOf(tileMapObject, "TileMap");
    if (map == nullptr) return "<no map>";
    const double zoom = (*map)["zoom"].get<double>();
    char text[96];
    if (zoom == std::floor(zoom)) {
        std::snprintf(text, sizeof text, "%.5f, %.5f / %.0f", (*map)["position"][0].get<double>(),
                      (*map)["position"][1].get<double>(), zoom);
    } else {
        std::snprintf(text, sizeof text, "%.5f, %.5f / %.1f", (*map)["position"][0].get<double>(),
                      (*map)["position"][1].get<double>(), zoom);
    }
    return text;
}

}  // namespace apptest

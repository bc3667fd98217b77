#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base_map/MapWindow.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Scene.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Builds the map window of the hazard map screen: the tile map with its tileset control, controller and viewpoint
// marker on a render layer of its own, and the window with its camera looking down at the map, the credit line and
// the zoom buttons. The map follows the size of the window camera's rectangle.
class MapWindowBuilder {
  public:
    static constexpr int kMapLayer = 8;
    // The credit line lies along the bottom of the map, this share of the window's height high; what the screen puts
    // at the bottom stays above it.
    static constexpr float kCreditLineHeight = 0.05f;

    struct Options {
        std::shared_ptr<platform::IWebRequestService> web;
        int maxParallelDownloads = platform::TileDownloader::kDefaultMaxParallel;
        // Longitude, latitude.
        platform::Vector2 location{139.84734f, 35.74321f};
        float zoom = 16;
        // Opens the credit link in the system browser.
        std::function<void(const std::string&)> openUrl;
    };

    // The window is active; the base map kind is applied by ChangeTileMapType.
    static MapWindow& Build(platform::Scene& scene, const Options& options);
};

}  // namespace QUVO_Base

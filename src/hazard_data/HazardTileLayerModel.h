#pragma once

#include <string>

namespace QUVO_Base {

// A raster tile overlay of an area layer.
class HazardTileLayerModel {
  public:
    HazardTileLayerModel(std::string tileUrl, float alpha, int zoom)
        : tileUrl(std::move(tileUrl)), zoom(zoom), alpha(alpha) {}

    // The overlay replaces the polygons up to its zoom.
    bool isVisibleZoomRange(float mapZoom) const { return static_cast<float>(zoom) >= mapZoom; }

    std::string tileUrl;  // path template with "{zoom}", "{x}", "{y}"
    int zoom;
    float alpha;
};

}  // namespace QUVO_Base

#pragma once

#include "layer_presentation/ICoordinateConverter.h"

namespace lptest {

// A plain linear converter: (lon, lat) -> ((lon - originLon) x scale, (lat - originLat) x scale) over a fixed region
// at a fixed zoom.
class TestConverter : public QUVO_Base::ICoordinateConverter {
  public:
    double west = 139.0, north = 36.0, east = 140.0, south = 35.0;
    int zoomLevel = 16;
    float scale = 10.0f;
    double originLon = 0.0, originLat = 0.0;
    mutable int converted = 0;

    double tlx() const override { return west; }
    double tly() const override { return north; }
    double brx() const override { return east; }
    double bry() const override { return south; }
    int zoom() const override { return zoomLevel; }
    void Convert(double lon, double lat, platform::Vector2& pos) const override {
        ++converted;
        pos = {static_cast<float>(lon - originLon) * scale, static_cast<float>(lat - originLat) * scale};
    }
};

}  // namespace lptest

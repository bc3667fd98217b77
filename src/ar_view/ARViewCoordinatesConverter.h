#pragma once

#include "layer_presentation/ICoordinateConverter.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// The camera view's converter: a square of `area` degrees around the user's location, `scale` drawing units
// across (about a metre each), with the user at (0, 0), x to the east and y to the north. Before the first location
// every corner is 0 and conversions are not finite.
class ARViewCoordinatesConverter : public ICoordinateConverter {
  public:
    double scale = 1000;
    platform::Vector2 area{0.011093311f, 0.00901272f};

    double tlx() const override { return tlx_; }
    double tly() const override { return tly_; }
    double brx() const override { return brx_; }
    double bry() const override { return bry_; }
    int zoom() const override { return 20; }
    void Convert(double lon, double lat, platform::Vector2& pos) const override;

    // The user's location in the square's unshifted units: (scale / 2, -scale / 2).
    platform::Vector2 pivotPos() const { return pivotPos_; }

    // Centres the square on the location (x longitude, y latitude, degrees).
    void UpdateLocation(platform::Vector2 location);

  private:
    double tlx_ = 0;
    double tly_ = 0;
    double brx_ = 0;
    double bry_ = 0;
    platform::Vector2 pivotPos_;
};

}  // namespace QUVO_Base

/*
 * Maps degrees linearly onto a square around the last location and then subtracts the centre,
 * which UpdateLocation computes once for all conversions.
 */
#include "ar_view/ARViewCoordinatesConverter.h"

namespace QUVO_Base {

void ARViewCoordinatesConverter::UpdateLocation(platform::Vector2 location) {
    const double halfX = static_cast<double>(area.x) * 0.5;
    const double halfY = static_cast<double>(area.y) * 0.5;
    const double lon = location.x;
    const double lat = location.y;
    tlx_ = lon - halfX;
    tly_ = lat - halfY;
    brx_ = lon + halfX;
    bry_ = lat + halfY;
    pivotPos_ = {static_cast<float>((lon - tlx_) * (1 / (brx_ - tlx_)) * scale),
                 static_cast<float>((lat - tly_) * (-1 / (bry_ - tly_)) * scale)};
}

void ARViewCoordinatesConverter::Convert(double lon, double lat, platform::Vector2& pos) const {
    // With scale 1000, the north-east corner gives vx 1000 and vy -1000. Subtracting the pivot
    // (500, -500) and negating y yields (500, 500).
    const auto vx = static_cast<float>(scale * ((lon - tlx_) * (1 / (brx_ - tlx_))));
    const auto vy = static_cast<float>(scale * ((lat - tly_) * (-1 / (bry_ - tly_))));
    pos.x = vx - pivotPos_.x;
    pos.y = -(vy - pivotPos_.y);
}

}  // namespace QUVO_Base

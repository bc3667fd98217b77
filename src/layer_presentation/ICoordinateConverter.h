#pragma once

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// A view's conversion from longitude/latitude (degrees) to positions on its drawing surface, for the geographic
// region it shows between its top-left (north-west) and bottom-right (south-east) corners.
class ICoordinateConverter {
  public:
    virtual ~ICoordinateConverter() = default;

    virtual double tlx() const = 0;
    virtual double tly() const = 0;
    virtual double brx() const = 0;
    virtual double bry() const = 0;
    virtual int zoom() const = 0;
    virtual void Convert(double lon, double lat, platform::Vector2& pos) const = 0;

    // The shown region in degrees (x west edge, y south edge), in single precision whatever the corners' order.
    platform::Rect rect() const;
};

}  // namespace QUVO_Base

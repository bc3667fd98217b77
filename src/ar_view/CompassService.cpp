/*
 * Picks a heading by whether positioning is running and, on Android only, turns the raw
 * magnetometer vector about its z axis to suit the current screen orientation.
 */
#include "ar_view/CompassService.h"

namespace QUVO_Base {

using platform::ScreenOrientation;
using platform::Vector3;

float CompassService::Heading() const {
    return location_.Status() == platform::LocationServiceStatus::Running ? TrueHeading() : MagneticHeading();
}

Vector3 CompassService::RawVectorWithOrientation() const {
    const Vector3 v = RawVector();
    if (system_.Platform() != platform::RuntimePlatform::Android) {
        return v;
    }
    // Quarter and half turns about z: in LandscapeLeft (1, 0, 5) becomes (0, 1, 5).
    switch (screen_.Current()) {
        case ScreenOrientation::PortraitUpsideDown:
            return {-v.x, -v.y, v.z};
        case ScreenOrientation::LandscapeLeft:
            return {-v.y, v.x, v.z};
        case ScreenOrientation::LandscapeRight:
            return {v.y, -v.x, v.z};
        default:
            return v;
    }
}

}  // namespace QUVO_Base

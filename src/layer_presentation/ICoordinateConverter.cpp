/*
 * Builds the shown region's rectangle from its two corners.
 */
#include "layer_presentation/ICoordinateConverter.h"

#include <algorithm>
#include <cmath>

namespace QUVO_Base {

platform::Rect ICoordinateConverter::rect() const {
    const float left = static_cast<float>(tlx());
    const float top = static_cast<float>(tly());
    const float right = static_cast<float>(brx());
    const float bottom = static_cast<float>(bry());
    // Corners (139, 36) and (140, 35) give origin (139, 35) and size 1 by 1; swapping them gives
    // the same.
    return {std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)};
}

}  // namespace QUVO_Base

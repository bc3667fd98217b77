#include "platform/core/math/Rect.h"

#include <ostream>

#include "platform/core/math/FixedFormat.h"

namespace platform {

std::string Rect::ToString() const {
    return "(x:" + FormatFixed(x, 2) + ", y:" + FormatFixed(y, 2) + ", width:" + FormatFixed(width, 2) +
           ", height:" + FormatFixed(height, 2) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) { return out << rect.ToString(); }

}  // namespace platform

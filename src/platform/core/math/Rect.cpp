/*
 * Renders a rectangle as text by passing its four fields one at a time through the "F2" format;
 * streaming reuses that string, so both outputs match.
 */
#include "platform/core/math/Rect.h"

#include <ostream>

#include "platform/core/CompositeFormat.h"

namespace platform {

std::string Rect::ToString() const {
    return "(x:" + FormatArg(x).ToString("F2") + ", y:" + FormatArg(y).ToString("F2") +
           ", width:" + FormatArg(width).ToString("F2") + ", height:" + FormatArg(height).ToString("F2") + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) { return out << rect.ToString(); }

}  // namespace platform

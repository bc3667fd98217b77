/*
 * Writes a 2D vector as text with two decimals per component; the stream operator delegates to
 * ToString, so the outputs agree.
 */
#include "platform/core/math/Vector2.h"

#include <ostream>

#include "platform/core/CompositeFormat.h"

namespace platform {

std::string Vector2::ToString() const {
    return "(" + FormatArg(x).ToString("F2") + ", " + FormatArg(y).ToString("F2") + ")";
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << v.ToString(); }

}  // namespace platform

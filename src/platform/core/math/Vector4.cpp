/*
 * Writes a 4D vector as text with two fixed decimals per component; the stream operator prints the
 * string that ToString builds.
 */
#include "platform/core/math/Vector4.h"

#include <ostream>

#include "platform/core/math/FixedFormat.h"

namespace platform {

std::string Vector4::ToString() const {
    return "(" + FormatFixed(x, 2) + ", " + FormatFixed(y, 2) + ", " + FormatFixed(z, 2) + ", " + FormatFixed(w, 2) +
           ")";
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) { return out << v.ToString(); }

}  // namespace platform

/*
 * Writes a 3D vector as text, formatting each component with "F2"; the stream operator prints
 * exactly what ToString returns.
 */
#include "platform/core/math/Vector3.h"

#include <ostream>

#include "platform/core/CompositeFormat.h"

namespace platform {

std::string Vector3::ToString() const {
    return "(" + FormatArg(x).ToString("F2") + ", " + FormatArg(y).ToString("F2") + ", " + FormatArg(z).ToString("F2") +
           ")";
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) { return out << v.ToString(); }

}  // namespace platform

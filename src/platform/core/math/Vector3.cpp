#include "platform/core/math/Vector3.h"

#include <ostream>

#include "platform/core/math/FixedFormat.h"

namespace platform {

std::string Vector3::ToString() const {
    return "(" + FormatFixed(x, 2) + ", " + FormatFixed(y, 2) + ", " + FormatFixed(z, 2) + ")";
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) { return out << v.ToString(); }

}  // namespace platform

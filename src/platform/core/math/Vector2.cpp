#include "platform/core/math/Vector2.h"

#include <ostream>

#include "platform/core/math/FixedFormat.h"

namespace platform {

std::string Vector2::ToString() const { return "(" + FormatFixed(x, 2) + ", " + FormatFixed(y, 2) + ")"; }

std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << v.ToString(); }

}  // namespace platform

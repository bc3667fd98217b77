#include "platform/core/math/Color.h"

#include <ostream>

#include "platform/core/math/FixedFormat.h"

namespace platform {

std::string Color::ToString() const {
    return "RGBA(" + FormatFixed(r, 3) + ", " + FormatFixed(g, 3) + ", " + FormatFixed(b, 3) + ", " +
           FormatFixed(a, 3) + ")";
}

std::ostream& operator<<(std::ostream& out, const Color& color) { return out << color.ToString(); }

}  // namespace platform

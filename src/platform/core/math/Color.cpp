/*
 * Writes a colour as text with each channel formatted by "F3"; the stream operator prints that
 * same text.
 */
#include "platform/core/math/Color.h"

#include <ostream>

#include "platform/core/CompositeFormat.h"

namespace platform {

std::string Color::ToString() const {
    return "RGBA(" + FormatArg(r).ToString("F3") + ", " + FormatArg(g).ToString("F3") + ", " +
           FormatArg(b).ToString("F3") + ", " + FormatArg(a).ToString("F3") + ")";
}

std::ostream& operator<<(std::ostream& out, const Color& color) { return out << color.ToString(); }

}  // namespace platform

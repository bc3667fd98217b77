/*
 * Prints a byte colour as text, converting channels to int because streams write std::uint8_t as a
 * character.
 */
#include "platform/core/math/Color32.h"

#include <ostream>

namespace platform {

std::ostream& operator<<(std::ostream& out, const Color32& color) {
    return out << "RGBA(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a)
               << ")";
}

}  // namespace platform

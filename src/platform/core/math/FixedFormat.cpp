/*
 * Prints a double in fixed notation through std::to_chars and a stack buffer.
 */
#include "platform/core/math/FixedFormat.h"

#include <charconv>

namespace platform {

std::string FormatFixed(double value, int decimals) {
    // The largest double takes a sign, 309 digits and a point, leaving room for 201 decimals.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "NaN";
    return std::string(buffer, result.ptr);
}

}  // namespace platform

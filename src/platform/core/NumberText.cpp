#include "platform/core/NumberText.h"

#include <algorithm>
#include <cfloat>

namespace platform {

std::string NumberText::Fixed(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // Room for the largest double's integral digits, its sign, the point and the decimals.
    std::string text(DBL_MAX_10_EXP + 3 + static_cast<std::size_t>(decimals), '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

}  // namespace platform

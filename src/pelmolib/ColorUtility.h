#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/math/Color.h"

namespace PelmoLib::Utils {

// Colours of the library's records travel as 32-bit 0xRRGGBBAA values.
class ColorUtility {
  public:
    static platform::Color GetRgbaColor(std::uint32_t color);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or a colour name ("red"); none otherwise.
    static std::optional<platform::Color> TryParseHtmlString(std::string_view text);
};

}  // namespace PelmoLib::Utils

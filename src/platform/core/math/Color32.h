#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/core/math/Color.h"
#include "platform/core/math/Mathf.h"

namespace platform {

// A colour of byte channels (texture pixels, vertex colours).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded to the nearest, halves to even.
    explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

  private:
    // NaN becomes 0.
    static std::uint8_t ToByte(float channel) {
        const float clamped = channel > 0.0f ? Mathf::Clamp01(channel) : 0.0f;
        return static_cast<std::uint8_t>(Mathf::RoundToInt(clamped * 255.0f));
    }
};

std::ostream& operator<<(std::ostream& out, const Color32& color);

}  // namespace platform

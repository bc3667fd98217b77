#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Numbers in the app's own texts (options, settings, logs) read and write alike in every locale: the process
// adopts the user's locale, whose decimal separator may be a comma, so nothing here goes through printf or strtod.
class NumberText {
  public:
    // The number that is the whole text, in the C form ("-12", "3.5", "1e-3"); none for anything else, for a
    // value out of the type's range and for NaN or infinity.
    template <class T>
    static std::optional<T> Parse(std::string_view text) {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) {
                return std::nullopt;
            }
        }
        return value;
    }

    // The value with this many decimals after a point, rounded to the nearest, a tie to even ("2.500").
    static std::string Fixed(double value, int decimals);
};

}  // namespace platform

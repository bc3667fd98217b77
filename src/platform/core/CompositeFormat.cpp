/*
 * Expands numbered placeholders in a format string and turns numbers into text independently of
 * the process locale. CompositeFormat splits each placeholder into index, width and item format,
 * and FormatArg::ToString picks the conversion by the type held. With an item format a number goes
 * through FormatNumber, which handles F, N and D itself and passes digit patterns to CustomNumber;
 * without one it gets its default text. Fixed does the rounding for F, N and the patterns.
 * Malformed formats throw FormatException.
 */
#include "platform/core/CompositeFormat.h"

#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

constexpr const char* kIndexError =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kFormatError = "Input string was not in a correct format.";

// Rounds the exact decimal value half away from zero, as number formatting does (2.25 -> "2.3").
std::string Fixed(double value, int decimals) {
    // to_chars, not printf: the process locale (which Qt adopts) must not turn the point into a comma.
    char buffer[512];
    // The 40 extra digits keep to_chars from rounding near the cut, so the digit after the last
    // kept one decides alone. The largest double has 309 integral digits, so with up to 99
    // decimals the text fits the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals + 40);
    std::string text(buffer, result.ptr);
    const auto dot = text.find('.');
    const bool up = text[dot + decimals + 1] >= '5';
    text.resize(decimals > 0 ? dot + decimals + 1 : dot);
    // Carries the round-up leftwards across nines and the point: 9.96 with one decimal is cut to
    // 9.9, turns into 0.0 and gets a leading 1 for 10.0.
    for (auto i = text.size(); up && i-- > 0;) {
        if (text[i] == '.') {
            continue;
        }
        if (text[i] != '9') {
            ++text[i];
            break;
        }
        text[i] = '0';
        if (i == 0) {
            text.insert(text.begin(), '1');
        }
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;  // no "-0.00"
}

std::string GroupThousands(const std::string& fixed) {
    const bool negative = !fixed.empty() && fixed[0] == '-';
    const auto start = negative ? 1u : 0u;
    auto end = fixed.find('.');
    if (end == std::string::npos) {
        end = fixed.size();
    }
    std::string out = fixed.substr(0, start);
    for (auto i = start; i < end; ++i) {
        out += fixed[i];
        // A comma follows a digit when a non-zero multiple of three digits is left before the
        // point: -1234567.5 gives -1,234,567.5.
        const auto remaining = end - i - 1;
        if (remaining > 0 && remaining % 3 == 0) {
            out += ',';
        }
    }
    return out + fixed.substr(end);
}

// Reads a number of digits, a width or an argument index. Empty text gives the fallback; trailing
// characters or a value above 99 throw.
int ParseCount(std::string_view digits, int fallback) {
    if (digits.empty()) {
        return fallback;
    }
    int count = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || count > 99) {
        throw FormatException(kFormatError);
    }
    return count;
}

// Custom numeric patterns made of '0', '#', '.' and ',': the digits after the point give the decimals,
// zeros after the point are kept, '#' after the point are dropped when zero, a ',' before the point groups.
std::string CustomNumber(double value, std::string_view pattern) {
    const auto point = pattern.find('.');
    const auto fraction = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    const auto integral = pattern.substr(0, point);
    int required = 0;
    int optional = 0;
    for (char c : fraction) {
        if (c == '0') {
            // A '0' makes each '#' before it required too: "#0" gives two required decimals, "0#"
            // one required and one optional.
            required = optional + required + 1, optional = 0;
        } else if (c == '#') {
            ++optional;
        }
    }
    std::string text = Fixed(value, required + optional);
    if (optional > 0) {
        const auto dot = text.find('.');
        auto keep = text.size();
        while (keep > dot + 1 + required && text[keep - 1] == '0') {
            --keep;
        }
        // No decimals are left, so the point goes as well: 2 under "0.##" is first 2.00 and ends
        // as 2.
        if (keep == dot + 1) {
            --keep;
        }
        text.resize(keep);
    }
    if (integral.find(',') != std::string_view::npos) {
        text = GroupThousands(text);
    }
    // Without a '0' before the point the leading zero is dropped, so 0.5 under "#.##" becomes .5.
    if (integral.find('0') == std::string_view::npos && text.rfind("0.", 0) == 0) {
        text.erase(0, 1);
    }
    return text;
}

std::string FormatNumber(double value, bool integral, std::string_view format) {
    if (format.empty()) {
        return {};
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    const auto digits = format.substr(1);
    // Also true for a lone letter, which then takes the default count: two decimals for F and N,
    // no padding for D.
    const bool standard = digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (standard && (kind == 'F' || kind == 'N')) {
        const auto fixed = Fixed(value, ParseCount(digits, 2));
        return kind == 'N' ? GroupThousands(fixed) : fixed;
    }
    if (standard && kind == 'D' && integral) {
        const auto count = ParseCount(digits, 0);
        // Zeros are padded onto the magnitude and the sign is added last, so -7 under D3 becomes
        // -007.
        std::string text = std::to_string(static_cast<long long>(std::llabs(static_cast<long long>(value))));
        while (static_cast<int>(text.size()) < count) {
            text.insert(text.begin(), '0');
        }
        return value < 0 ? "-" + text : text;
    }
    if (format.find_first_not_of("0#.,") == std::string_view::npos) {
        return CustomNumber(value, format);
    }
    throw FormatException(kFormatError);
}

template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Text and truth values ignore the format.
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                return format.empty() ? std::to_string(v) : FormatNumber(static_cast<double>(v), true, format);
            } else {
                return format.empty() ? Shortest(v) : FormatNumber(static_cast<double>(v), false, format);
            }
        },
        value_);
}

std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatException(kFormatError);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const auto close = format.find('}', i);
        if (close == std::string_view::npos) {
            throw FormatException(kFormatError);
        }
        auto item = format.substr(i + 1, close - i - 1);
        std::string_view itemFormat;
        // The format is split off before the width, so the comma in {0:#,##0} is not read as a
        // width separator. {0,6:F1} with 2.25 gives index 0, width 6 and format F1, and ends as
        // 2.3 behind three spaces.
        if (const auto colon = item.find(':'); colon != std::string_view::npos) {
            itemFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (const auto comma = item.find(','); comma != std::string_view::npos) {
            auto widthText = item.substr(comma + 1);
            const bool left = !widthText.empty() && widthText[0] == '-';
            width = ParseCount(left ? widthText.substr(1) : widthText, 0) * (left ? -1 : 1);
            item = item.substr(0, comma);
        }
        if (item.empty() || item.find_first_not_of("0123456789") != std::string_view::npos) {
            throw FormatException(kFormatError);
        }
        const auto index = static_cast<std::size_t>(ParseCount(item, 0));
        if (index >= args.size()) {
            throw FormatException(kIndexError);
        }
        auto text = args[index].ToString(itemFormat);
        const auto pad = static_cast<std::size_t>(std::abs(width));
        if (text.size() < pad) {
            // A positive width aligns right and a negative one left; text longer than the width is
            // not cut.
            text = width > 0 ? std::string(pad - text.size(), ' ') + text : text + std::string(pad - text.size(), ' ');
        }
        out += text;
        i = close;
    }
    return out;
}

}  // namespace platform

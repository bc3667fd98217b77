#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One argument of a composite format: text, a whole number, a floating-point number or a truth value.
class FormatArg {
public:
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const std::string& text) : value_(text) {}
    FormatArg(const char* text) : value_(std::string(text)) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(int value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(long value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(long long value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}

    // Writes the argument with a format string such as "0.00", "F2", "D3" or "N0"; empty for the default.
    std::string ToString(std::string_view format) const;

private:
    std::variant<std::string, bool, std::int64_t, float, double> value_;
};

// Composite formatting with numbered placeholders: "{0}", "{1:0.00}", "{0,6}", braces doubled as "{{" and "}}".
// A placeholder without a matching argument or a malformed one throws FormatException.
std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args);

// The shortest text that reads back as the same float (or double).
std::string ShortestText(float value);
std::string ShortestText(double value);

}  // namespace platform

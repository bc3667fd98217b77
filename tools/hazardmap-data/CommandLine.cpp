/*
 * Sorts a command's arguments into positionals, options with a value and flags, then hands the
 * values out as text or as checked numbers. The constructor rejects undeclared names, missing
 * values and a wrong number of positionals, while numbers are parsed only when asked for. The
 * other lookups of options build on Option.
 */
#include "tools/hazardmap-data/CommandLine.h"

#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace QUVO_Base::DataTool {

namespace {

// The what text opens the message, so an error names the option or the list the number came from.
template <class T>
T ParseNumber(const std::string& text, const std::string& what) {
    const auto value = platform::NumberText::Parse<T>(text);
    if (!value) {
        const char* kind = std::is_floating_point_v<T> ? "not a finite number" : "not a whole number";
        throw platform::ArgumentException(what + ": " + kind + ": \"" + text + "\"");
    }
    return *value;
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& args, size_t positionalCount,
                         const std::set<std::string>& options, const std::set<std::string>& flags) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a double dash marks a name, so "-5" counts as a positional.
        if (!arg.starts_with("--")) {
            positionals_.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        if (flags.contains(name)) {
            flags_.insert(name);
        } else if (options.contains(name) && i + 1 < args.size()) {
            // Takes the next argument as it stands, even one that starts with "--", and steps over
            // it. When an option is repeated, the last value wins.
            options_[name] = args[++i];
        } else if (options.contains(name)) {
            throw platform::ArgumentException("missing value after " + arg);
        } else {
            throw platform::ArgumentException("unknown option " + arg);
        }
    }
    if (positionals_.size() != positionalCount) {
        throw platform::ArgumentException("expected " + std::to_string(positionalCount) + " arguments, got " +
                                          std::to_string(positionals_.size()));
    }
}

std::optional<std::string> CommandLine::Option(const std::string& name) const {
    const auto found = options_.find(name);
    return found == options_.end() ? std::nullopt : std::optional(found->second);
}

std::string CommandLine::RequireOption(const std::string& name) const {
    auto value = Option(name);
    if (!value) {
        throw platform::ArgumentException("missing --" + name);
    }
    return *value;
}

double CommandLine::Double(const std::string& name, std::optional<double> fallback) const {
    const auto value = Option(name);
    if (!value && fallback) {
        return *fallback;
    }
    // With neither a value nor a fallback, RequireOption is called for the exception it throws,
    // which names the option.
    return ParseNumber<double>(value ? *value : RequireOption(name), "--" + name);
}

long long CommandLine::Integer(const std::string& name, std::optional<long long> fallback) const {
    const auto value = Option(name);
    if (!value && fallback) {
        return *fallback;
    }
    return ParseNumber<long long>(value ? *value : RequireOption(name), "--" + name);
}

std::vector<double> CommandLine::ParseNumbers(const std::string& text, size_t count) {
    std::vector<double> numbers;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos, and npos - start is still longer than the rest, so
        // substr stops at the end: "1,2" gives "1" and then "2".
        numbers.push_back(ParseNumber<double>(text.substr(start, comma - start), "\"" + text + "\""));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Checked after parsing, so a piece that is no number is reported before a wrong count.
    if (numbers.size() != count) {
        throw platform::ArgumentException("expected " + std::to_string(count) + " comma-separated numbers: \"" + text +
                                          "\"");
    }
    return numbers;
}

}  // namespace QUVO_Base::DataTool

#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// The arguments of one command: positionals, "--name value" options and "--name" flags.
// Anything the command does not declare is a usage error (platform::ArgumentException).
class CommandLine {
  public:
    CommandLine(const std::vector<std::string>& args, size_t positionalCount, const std::set<std::string>& options,
                const std::set<std::string>& flags = {});

    const std::string& Positional(size_t index) const { return positionals_.at(index); }
    bool Has(const std::string& flag) const { return flags_.contains(flag); }
    std::optional<std::string> Option(const std::string& name) const;
    std::string RequireOption(const std::string& name) const;
    double Double(const std::string& name, std::optional<double> fallback = std::nullopt) const;
    long long Integer(const std::string& name, std::optional<long long> fallback = std::nullopt) const;

    // "X,Y,W,H" and the like: exactly count comma-separated numbers.
    static std::vector<double> ParseNumbers(const std::string& text, size_t count);

  private:
    std::vector<std::string> positionals_;
    std::map<std::string, std::string> options_;
    std::set<std::string> flags_;
};

}  // namespace QUVO_Base::DataTool

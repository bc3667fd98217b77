#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The whole content of a text file; IOException "cannot read the <what> \"<path>\"" when it cannot be read or is a
// folder.
std::string ReadTextFile(const std::string& path, std::string_view what);

// The fields of a text separated by one character, empty ones included: "a,,b" gives "a", "", "b".
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

inline std::vector<std::string_view> CommaFields(std::string_view line) { return SplitFields(line, ','); }

// The text without the spaces, tabs and line ends around it.
std::string_view TrimText(std::string_view text);

// Calls visit(number, line) for each line of a text file's content, numbered from 1, without its line end ("\n" or
// "\r\n"); a last line without a line end counts, an empty content has no line.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    int number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        begin = end + 1;
        visit(++number, line);
    }
}

}  // namespace platform

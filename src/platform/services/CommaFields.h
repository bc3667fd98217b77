#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The fields of a line separated by commas, empty ones included: "a,,b" gives "a", "", "b".
inline std::vector<std::string_view> CommaFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t begin = 0;;) {
        const std::size_t comma = line.find(',', begin);
        fields.push_back(line.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (comma == std::string_view::npos) return fields;
        begin = comma + 1;
    }
}

}  // namespace platform

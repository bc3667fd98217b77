#pragma once

#include <string>
#include <string_view>

namespace platform {

// text with every occurrence of a non-empty from replaced by to, left to right; replacements are not searched again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// text with every byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") written as %XX, so
// that it stands as one part of an address whatever it holds ("#", "?", "%", "{", spaces, UTF-8).
std::string PercentEncodeComponent(std::string_view text);

}  // namespace platform

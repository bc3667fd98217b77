#pragma once

#include <string>
#include <string_view>

namespace platform {

// Joins a path or address A with B: B when B is absolute, A when B is empty,
// otherwise A, then "/" unless A already ends with one, then B.
std::string JoinPath(std::string_view a, std::string_view b);

// Absolute: a leading slash or backslash, a drive letter ("C:\", "C:/") or a scheme ("file://", "https://").
bool IsAbsolutePath(std::string_view path);

}  // namespace platform

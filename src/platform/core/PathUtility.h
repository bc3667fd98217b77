#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Joins a path or address A with B: B when B is absolute, A when B is empty,
// otherwise A, then "/" unless A already ends with one, then B.
std::string JoinPath(std::string_view a, std::string_view b);

// Absolute: a leading slash or backslash, a drive letter ("C:\", "C:/") or a scheme ("file://", "https://").
bool IsAbsolutePath(std::string_view path);

// Whether path lies below the folder root (not root itself), part by part as written: a caller that must not be
// led outside by links or ".." makes both canonical first.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace platform

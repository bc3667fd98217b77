/*
 * Classifies and joins paths purely as text, without asking the file system. Joining relies on the
 * absolute test, which accepts drive letters and scheme addresses on every platform.
 */
#include "platform/core/PathUtility.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool HasScheme(std::string_view path) {
    const auto colon = path.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        // The cast matters: std::isalnum is undefined for negative char values, which non-ASCII
        // bytes can be.
        const auto c = static_cast<unsigned char>(path[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return std::isalpha(static_cast<unsigned char>(path[0])) != 0;
}

// Needs the slash too, so "C:file" does not count as absolute.
bool HasDriveLetter(std::string_view path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path[2] == '/' || path[2] == '\\');
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return path[0] == '/' || path[0] == '\\' || HasDriveLetter(path) || HasScheme(path);
}

std::string JoinPath(std::string_view a, std::string_view b) {
    if (IsAbsolutePath(b)) {
        return std::string(b);
    }
    if (b.empty()) {
        return std::string(a);
    }
    std::string joined(a);
    // An empty a also gets the slash: "" and "b" give "/b".
    if (joined.empty() || joined.back() != '/') {
        joined += '/';
    }
    joined += b;
    return joined;
}

bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
    // A trailing separator is an empty last part, which no path below the folder has.
    const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
    // Compares whole parts, so "/a/bc" is not below "/a/b"; equal paths leave pathIt at the end
    // and fail.
    const auto [folderEnd, pathIt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathIt != path.end();
}

}  // namespace platform

/*
 * Reads files below one root folder. FileExists and ReadAllBytes both pass their path through
 * Resolve, so a refused path looks just like a missing file: false from the first, IOException
 * from the second. Initialize only checks that the folder exists and changes no state.
 */
#include "platform/services/FolderPackagedAssets.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace platform {
namespace {

// Backslashes count as separators too, so that a path written for another system cannot climb out either.
bool HasParentSegment(std::string_view path) {
    std::size_t start = 0;
    // With <=, a path ending in a separator still gets its empty last segment examined; substr
    // accepts a start equal to the size.
    while (start <= path.size()) {
        const auto end = path.find_first_of("/\\", start);
        const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Whole segments are compared: "a/../b" is refused at its second segment, while
        // "notes..txt" passes.
        if (segment == "..") {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

FolderPackagedAssets::FolderPackagedAssets(std::string rootPath) : rootPath_(std::move(rootPath)) {}

void FolderPackagedAssets::Initialize() {
    std::error_code error;
    if (!std::filesystem::is_directory(rootPath_, error)) {
        throw IOException("The packaged assets folder does not exist: " + rootPath_);
    }
}

std::string FolderPackagedAssets::RootPath() const { return rootPath_; }

std::optional<std::filesystem::path> FolderPackagedAssets::Resolve(const std::string& relativePath) const {
    // An empty path would name the root itself, and joining an absolute path with operator/ would
    // discard the root.
    if (relativePath.empty() || IsAbsolutePath(relativePath) || HasParentSegment(relativePath)) {
        return std::nullopt;
    }
    return std::filesystem::path(rootPath_) / relativePath;
}

bool FolderPackagedAssets::FileExists(const std::string& relativePath) const {
    const auto path = Resolve(relativePath);
    std::error_code error;
    // The error_code overload makes a failed file query count as false instead of throwing.
    return path && std::filesystem::is_regular_file(*path, error);
}

std::vector<std::uint8_t> FolderPackagedAssets::ReadAllBytes(const std::string& relativePath) const {
    const auto path = Resolve(relativePath);
    std::ifstream file;
    if (path) {
        file.open(*path, std::ios::binary);
    }
    if (!file.is_open()) {
        throw IOException("Cannot read the packaged file: " + relativePath);
    }
    // Stream-buffer iterators copy each byte without skipping whitespace; an empty file gives an
    // empty vector.
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    if (file.bad()) {
        throw IOException("Cannot read the packaged file: " + relativePath);
    }
    return bytes;
}

}  // namespace platform

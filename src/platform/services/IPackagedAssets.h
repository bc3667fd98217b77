#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The files shipped with the application, read by paths relative to the packaged-assets folder.
class IPackagedAssets {
  public:
    virtual ~IPackagedAssets() = default;

    virtual void Initialize() = 0;
    // The packaged-assets folder; absolute paths below it name packaged files.
    virtual std::string RootPath() const = 0;
    // False for paths that leave the folder ("../x") and for absolute paths.
    virtual bool FileExists(const std::string& relativePath) const = 0;
    // Throws IOException when the file is missing or unreadable.
    virtual std::vector<std::uint8_t> ReadAllBytes(const std::string& relativePath) const = 0;
};

}  // namespace platform

#pragma once

#include <filesystem>
#include <optional>

#include "platform/services/IPackagedAssets.h"

namespace platform {

// The packaged assets as a folder on disk (the desktop build ships them beside the program).
class FolderPackagedAssets final : public IPackagedAssets {
  public:
    explicit FolderPackagedAssets(std::string rootPath);

    // Throws IOException when the folder does not exist.
    void Initialize() override;
    std::string RootPath() const override;
    bool FileExists(const std::string& relativePath) const override;
    std::vector<std::uint8_t> ReadAllBytes(const std::string& relativePath) const override;

    // The file a relative path names inside the folder, or none when the path is absolute or climbs out with "..".
    std::optional<std::filesystem::path> Resolve(const std::string& relativePath) const;

  private:
    std::string rootPath_;
};

}  // namespace platform

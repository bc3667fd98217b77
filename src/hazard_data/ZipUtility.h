#pragma once

#include <cstdint>
#include <string>

namespace QUVO_Base {

// Unpacks database packages, which may come from a server and so are untrusted.
class ZipUtility {
  public:
    // Unpacked bytes allowed per package unless a setting says otherwise.
    static constexpr std::uint64_t defaultMaxUnpackedBytes = std::uint64_t{1} << 30;

    // Extracts every entry below exportPath, keeping entry paths. The whole archive is checked before
    // anything is written: an entry whose name is absolute, has a drive letter, a backslash or a ".."
    // component, a duplicate name, or an entry that is neither a regular file nor a folder (a symbolic
    // link) is refused. Extraction stops once more than maxUnpackedBytes have come out, counting the
    // bytes actually read, never the sizes the archive declares. Extracting onto an existing file fails.
    // Failures throw platform::IOException or platform::FormatException.
    static void UnZip(const std::string& srcZipFilePath, const std::string& exportPath,
                      std::uint64_t maxUnpackedBytes = defaultMaxUnpackedBytes);
};

}  // namespace QUVO_Base

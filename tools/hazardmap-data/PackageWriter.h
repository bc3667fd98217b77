#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// Writes a database package: the ZIP archive and beside it the hash-key file (archive path + ".sha256") holding the
// archive's SHA-256 in lower-case hex and nothing else. Both files appear only once complete. Entries carry a fixed
// time stamp, so the same content always gives the same hash key.
class PackageWriter {
  public:
    struct Entry {
        std::string name;  // path inside the archive, "/"-separated, relative
        std::filesystem::path source;
    };

    static void Write(const std::filesystem::path& zipPath, const std::vector<Entry>& entries);

    // A relative "/"-separated path without "." or ".." components, safe to unpack below a folder.
    static bool IsSafeEntryName(const std::string& name);
};

}  // namespace QUVO_Base::DataTool

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hazard_data/ZipUtility.h"
#include "platform/core/Task.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Installs a database package (a ZIP with the database at its top level, and a hash-key file beside it)
// into a folder, replacing what was there, and records the package's hash key next to the folder.
// Sources and installed files are all read through the web request service, so a path, a packaged asset
// or a server URL work alike. The installed folder and its hash key change only once the whole package has
// arrived and checked out, and then by renames (InstallStaging), so a failed or killed install leaves the
// installed version as it was.
class DatabaseDecompressier {
  public:
    // What the installation reaches outside its arguments.
    struct Context {
        platform::IWebRequestService& web;
        // The application's persistent data folder, where the temporary archive goes.
        std::string persistentDataPath;
        std::uint64_t maxUnpackedBytes = ZipUtility::defaultMaxUnpackedBytes;
    };

    // Fetches and installs the package on every call; fails with the message of the step that failed.
    // The authorization value goes to the source requests only, and only when it is not empty. The package
    // must unpack safely and hold a database that opens with the hazard tables; the source hash key must come
    // with status 200. An install into a folder that another install is still filling waits for that one
    // to end. Throws platform::ArgumentException for a folder path that does not end in a folder name.
    static platform::Task<> Execute(Context context, std::string srcDbZipFilePath, std::string dstDbPath,
                                    std::optional<std::string> srcAuthorization);

    // True when the installed hash key differs from the source's, or either cannot be read.
    static platform::Task<bool> CheckUpdate(Context context, std::string srcDbHashKeyFilePath,
                                            std::string dstDbHashKeyFilePath,
                                            std::optional<std::string> srcAuthorization);

    static void DeleteFolder(const std::string& folderPath);
    static void DeleteFile(const std::string& filePath);
};

}  // namespace QUVO_Base

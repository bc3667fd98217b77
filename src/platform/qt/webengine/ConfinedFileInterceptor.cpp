/*
 * Judges requests by their address: one that is not file: passes, while a file: path is decoded,
 * screened as text, then resolved on the disk and compared with the folder. The folder is resolved
 * once, on construction, so both sides of the comparison are canonical. Allows decides;
 * interceptRequest logs and blocks.
 */
#include "platform/qt/webengine/ConfinedFileInterceptor.h"

#include <QUrl>
#include <algorithm>

#include "platform/core/EngineLog.h"
#include "platform/core/PathUtility.h"

namespace platform {
namespace {

// Takes errors as codes instead of exceptions: a missing folder, or a path that is a plain file,
// gives an empty path.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    return error || !std::filesystem::is_directory(canonical, error) ? std::filesystem::path() : canonical;
}

}  // namespace

ConfinedFileInterceptor::ConfinedFileInterceptor(const std::filesystem::path& folder)
    : folder_(CanonicalFolder(folder)) {}

void ConfinedFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!Allows(info.requestUrl())) {
        EngineLog::Warning("A file outside the packaged assets is not loaded: " +
                           info.requestUrl().toString().toStdString());
        info.block(true);
    }
}

bool ConfinedFileInterceptor::Allows(const QUrl& url) const {
    if (url.scheme() != QLatin1String("file")) {
        return true;
    }
    // Decoded as the file loader decodes it, so that an encoded "/" or ".." counts as one.
    const std::string decoded = url.path(QUrl::FullyDecoded).toStdString();
    if (folder_.empty() || !url.host().isEmpty() || decoded.find('\0') != std::string::npos) {
        return false;
    }
    const std::filesystem::path path(decoded);
    // Tested before resolving, which would fold the ".." away: /assets/a/../b is refused although
    // it lies inside /assets.
    if (std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
        return false;
    }
    // Weakly, so that a missing file inside the folder still fails as missing.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return !error && IsBelow(resolved, folder_);
}

}  // namespace platform

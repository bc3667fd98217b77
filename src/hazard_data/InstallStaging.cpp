/*
 * Derives every path of an installation from one normalised target and does the renames and
 * removals that bring a package into place. All the paths are siblings in the target's parent
 * folder, told apart by prefix and extension, so the state of an install can be read back from the
 * names found on disk. SwapInFolder needs a filled staging folder and a free retired path, which
 * is why Recover belongs before an install and RemoveRetired after it.
 */
#include "hazard_data/InstallStaging.h"

#include <exception>
#include <vector>

#include "hazard_data/HashKeyUtility.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself without following links, so a link whose destination is gone still
// counts as present.
bool Exists(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }

}  // namespace

InstallStaging::InstallStaging(const std::string& targetFolder) : target_(fs::path(targetFolder).lexically_normal()) {
    // Normalising keeps a trailing separator, so "data/main/" has an empty file name and is
    // refused, as is "data/x/..", which becomes "data/".
    name_ = target_.filename().string();
    if (name_.empty() || name_ == "." || name_ == "..") {
        throw platform::ArgumentException("Not a folder to install into: \"" + targetFolder + "\"");
    }
}

fs::path InstallStaging::Beside(const std::string& name) const { return target_.parent_path() / name; }

fs::path InstallStaging::HashKey() const {
    return Beside(name_ + std::string(PelmoLib::Utils::HashKeyUtility::sha256Ext));
}

fs::path InstallStaging::Staging() const { return Beside(temporaryPrefix + name_); }

fs::path InstallStaging::PendingHashKey() const {
    return Beside(temporaryPrefix + name_ + std::string(PelmoLib::Utils::HashKeyUtility::sha256Ext));
}

fs::path InstallStaging::Retired() const { return Beside(retiredPrefix + name_); }

fs::path InstallStaging::StagedDatabase() const { return Staging() / (name_ + ".db"); }

void InstallStaging::Recover() const {
    // With both folders there, the new one had already taken its name and the old is surplus. With
    // only the retired one, the install stopped between the two renames of SwapInFolder.
    if (Exists(Retired())) {
        if (Exists(target_)) {
            fs::remove_all(Retired());
        } else {
            fs::rename(Retired(), target_);
        }
    }
    Discard();
}

void InstallStaging::Discard() const {
    fs::remove_all(Staging());
    fs::remove(PendingHashKey());
}

void InstallStaging::SwapInFolder() const {
    const bool installed = Exists(target_);
    if (installed) {
        fs::rename(target_, Retired());
    }
    try {
        fs::rename(Staging(), target_);
    } catch (const fs::filesystem_error&) {
        // The error code overload keeps a failed move back from replacing the first exception. The
        // old folder then stays at the retired path, where a later Recover finds it.
        if (installed) {
            std::error_code ignored;
            fs::rename(Retired(), target_, ignored);
        }
        throw;
    }
}

void InstallStaging::SwapInHashKey() const { fs::rename(PendingHashKey(), HashKey()); }

void InstallStaging::DropHashKey() const {
    fs::remove(PendingHashKey());
    fs::remove(HashKey());
}

void InstallStaging::RemoveRetired() const { fs::remove_all(Retired()); }

void InstallStaging::RecoverFolder(const std::string& folder) {
    // Paths are gathered first because the second loop renames and removes entries of the very
    // folder being walked.
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(temporaryPrefix) || name.starts_with(retiredPrefix)) {
            leftovers.push_back(entry.path());
        }
    }
    for (const auto& path : leftovers) {
        const std::string name = path.filename().string();
        try {
            platform::EngineLog::Warning("Clearing what an interrupted install left: " + path.string());
            if (name.starts_with(retiredPrefix)) {
                // "_old_main" gives the target "main". Its Recover also clears "_tmp_main" and
                // "_tmp_main.sha256", so a later path in the list may already be gone, which
                // remove_all accepts.
                const auto target = path.parent_path() / name.substr(std::string_view(retiredPrefix).size());
                InstallStaging(target.string()).Recover();
            } else {
                fs::remove_all(path);
            }
        } catch (const std::exception& e) {
            platform::EngineLog::Error(e.what());
        }
    }
}

}  // namespace QUVO_Base

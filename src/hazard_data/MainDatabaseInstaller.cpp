#include "hazard_data/MainDatabaseInstaller.h"

#include <filesystem>

#include "platform/core/EngineLog.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {

std::string MainDatabaseInstaller::PackagePath(const std::string& packagedAssetsPath) {
    const std::string archiveName =
        std::filesystem::path(HazardLayerRepository::mainDbFileName()).replace_extension(".zip").string();
    return platform::JoinPath(platform::JoinPath(packagedAssetsPath, "db"), archiveName);
}

platform::Task<> MainDatabaseInstaller::InstallAndOpen(DatabaseDecompressier::Context context,
                                                       std::string packagedAssetsPath,
                                                       HazardLayerRepository& repository) {
    const std::string mainDbFolderPath = repository.mainDbFolderPath();
    co_await DatabaseDecompressier::Execute(std::move(context), PackagePath(packagedAssetsPath), mainDbFolderPath,
                                            std::nullopt);
    platform::EngineLog::Info("MainDB:" + mainDbFolderPath);
    repository.Initialize();
}

}  // namespace QUVO_Base

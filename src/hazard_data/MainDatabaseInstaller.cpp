#include "hazard_data/MainDatabaseInstaller.h"

#include <exception>
#include <filesystem>

#include "hazard_data/InstallStaging.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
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
    // Temporary archives lie in the data folder, staged and moved-aside folders beside the databases.
    InstallStaging::RecoverFolder(context.persistentDataPath);
    InstallStaging::RecoverFolder(std::filesystem::path(mainDbFolderPath).parent_path().string());
    std::exception_ptr installError;
    try {
        co_await DatabaseDecompressier::Execute(std::move(context), PackagePath(packagedAssetsPath), mainDbFolderPath,
                                                std::nullopt);
    } catch (const platform::OperationCanceledException&) {
        throw;
    } catch (const std::exception&) {
        installError = std::current_exception();
    }
    if (!installError) {
        platform::EngineLog::Info("MainDB:" + mainDbFolderPath);
        repository.Initialize();
        co_return;
    }
    // A failed update leaves the installed version as it was, so it still serves; the install's failure is
    // what the caller reports.
    try {
        repository.Initialize();
    } catch (const std::exception&) {
    }
    std::rethrow_exception(installError);
}

}  // namespace QUVO_Base

#pragma once

#include <string>

#include "hazard_data/DatabaseDecompressier.h"
#include "hazard_data/HazardLayerRepository.h"
#include "platform/core/Task.h"

namespace QUVO_Base {

// The start-up step that unpacks or updates the main database shipped in the packaged assets and opens
// the hazard databases.
class MainDatabaseInstaller {
  public:
    // Clears what interrupted installs left in the data folder, installs <packagedAssetsPath>/db/main.zip into
    // the repository's main folder, writes "MainDB:" with that folder to the engine log and initialises the
    // repository. A failure of either propagates and the caller shows its alert; after a failed install the
    // repository still opens the installation that was kept, when there is one. The repository must outlive
    // the task.
    static platform::Task<> InstallAndOpen(DatabaseDecompressier::Context context, std::string packagedAssetsPath,
                                           HazardLayerRepository& repository);

    // <packagedAssetsPath>/db/ with the main database file name, its extension changed to ".zip".
    static std::string PackagePath(const std::string& packagedAssetsPath);
};

}  // namespace QUVO_Base

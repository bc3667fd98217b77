/*
 * Fills the process-wide string repository from the asset folder in the source tree, with a
 * platform description that reports English on Linux. Repeated calls cost nothing, since the
 * repository is shared by the whole process.
 */
#pragma once

#include <memory>
#include <string>

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"
#include "platform/services/ISystemInfo.h"

namespace testsupport {

// The packaged English string tables, loaded once for the process's repository.
inline void LoadEnglishStrings() {
    class English final : public platform::ISystemInfo {
      public:
        platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
        platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }
    };
    auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
    // A second call returns before the platform is replaced, so strings loaded earlier stay as
    // they are.
    if (strings.isInitialized()) {
        return;
    }
    platform::FrameScheduler scheduler;
    const std::string assets = std::string(HAZARDMAP_SOURCE_DIR) + "/assets";
    strings.SetPlatform(std::make_shared<platform::FolderAddressableAssets>(assets),
                        std::make_shared<platform::FolderPackagedAssets>(assets), std::make_shared<English>());
    // The result is taken here, while the local scheduler still exists.
    strings.Initialize().Result();
}

}  // namespace testsupport

#pragma once

#include <memory>
#include <string>

#include "platform/services/IDialogService.h"
#include "platform/services/ISystemInfo.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// The platform services and folders the application object reaches, handed over by the composition.
class AppPlatformContext {
  public:
    AppPlatformContext(std::string packagedAssetsPath, std::string persistentDataPath,
                       std::shared_ptr<platform::IWebRequestService> web,
                       std::shared_ptr<const platform::ISystemInfo> systemInfo,
                       std::shared_ptr<platform::IDialogService> dialogs)
        : packagedAssetsPath(std::move(packagedAssetsPath)),
          persistentDataPath(std::move(persistentDataPath)),
          web(std::move(web)),
          systemInfo(std::move(systemInfo)),
          dialogs(std::move(dialogs)) {}

    // Read-only assets shipped with the application.
    const std::string packagedAssetsPath;
    // Settings, databases and the tile cache.
    const std::string persistentDataPath;
    const std::shared_ptr<platform::IWebRequestService> web;
    const std::shared_ptr<const platform::ISystemInfo> systemInfo;
    const std::shared_ptr<platform::IDialogService> dialogs;
};

}  // namespace QUVO_Base

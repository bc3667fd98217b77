#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/IDialogService.h"
#include "platform/services/ISystemInfo.h"
#include "platform/services/IWebRequestService.h"
#include "shell/DeploymentSettings.h"

namespace QUVO_Base {

// The platform services, folders and deployment settings the presenters reach, handed over by the composition.
class AppPlatformContext {
  public:
    using OpenUrl = std::function<void(const std::string&)>;
    using HasSchemeHandler = std::function<bool(const std::string&)>;

    AppPlatformContext(std::string packagedAssetsPath, std::string persistentDataPath,
                       std::shared_ptr<platform::IWebRequestService> web,
                       std::shared_ptr<const platform::ISystemInfo> systemInfo,
                       std::shared_ptr<platform::IDialogService> dialogs, DeploymentSettings deployment,
                       OpenUrl openUrl, HasSchemeHandler hasSchemeHandler)
        : packagedAssetsPath(std::move(packagedAssetsPath)),
          persistentDataPath(std::move(persistentDataPath)),
          web(std::move(web)),
          systemInfo(std::move(systemInfo)),
          dialogs(std::move(dialogs)),
          deployment(std::move(deployment)),
          openUrl(std::move(openUrl)),
          hasSchemeHandler(std::move(hasSchemeHandler)) {}

    // Read-only assets shipped with the application.
    const std::string packagedAssetsPath;
    // Settings, databases and the tile cache.
    const std::string persistentDataPath;
    const std::shared_ptr<platform::IWebRequestService> web;
    const std::shared_ptr<const platform::ISystemInfo> systemInfo;
    const std::shared_ptr<platform::IDialogService> dialogs;
    // The layer server and the companion app of this deployment.
    const DeploymentSettings deployment;
    // Opens an address with the system.
    const OpenUrl openUrl;
    // Whether an installed application takes links of a URL scheme.
    const HasSchemeHandler hasSchemeHandler;
};

}  // namespace QUVO_Base

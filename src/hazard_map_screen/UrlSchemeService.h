#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hazard_map_screen/UrlSchemeInfo.h"
#include "platform/services/IDialogService.h"
#include "platform/services/RuntimePlatform.h"
#include "shell/DeploymentSettings.h"
#include "shell/ServiceBase.h"

namespace QUVO_Base {

// Launches the companion app by its deep link. Where no application takes the link, Android opens the app's store
// page; the Linux desktop says so in an alert rather than leaving the press without an answer.
class UrlSchemeService : public ServiceBase {
  public:
    static constexpr const char* kNoHandlerTitleKey = "Title_LaunchApp";
    static constexpr const char* kNoHandlerMessageKey = "Msg_LaunchApp_NoHandler";

    struct Platform {
        platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux;
        std::function<void(const std::string&)> openUrl;
        // Whether an installed application takes links of this scheme.
        std::function<bool(const std::string&)> hasSchemeHandler;
        std::shared_ptr<platform::IDialogService> dialogs;
    };

    UrlSchemeService(const DeploymentSettings& deployment, Platform platform);

    std::map<std::string, UrlSchemeInfo> urlSchemeInfoDict;

    // An unregistered key does nothing; no failure leaves the call.
    void LaunchApp(const std::string& urlSchemeName);

  protected:
    void Initializing() override;

  private:
    void Launch(const UrlSchemeInfo& info);
    void AlertNoHandler();

    std::string appKey_;
    UrlSchemeInfo companion_;
    Platform platform_;
};

}  // namespace QUVO_Base

/*
 * Opens a registered app through its deep link, with a fallback per platform when nothing handles
 * the link's scheme. The constructor only prepares the companion entry; Initializing puts it in
 * the dictionary, where LaunchApp looks it up by key. Launch then chooses between the link, the
 * store page and an alert, using the functions supplied in Platform.
 */
#include "hazard_map_screen/UrlSchemeService.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/EngineLog.h"

namespace QUVO_Base {
namespace {

// "scheme" of "scheme:rest"; empty for a link without one.
std::string SchemeOf(const std::string& link) {
    const auto colon = link.find(':');
    return colon == std::string::npos ? std::string() : link.substr(0, colon);
}

}  // namespace

UrlSchemeService::UrlSchemeService(const DeploymentSettings& deployment, Platform platform)
    : appKey_(deployment.companionAppKey), platform_(std::move(platform)) {
    companion_.urlScheme = deployment.companionAppLink;
    companion_.storeUrlDict = {{platform::RuntimePlatform::IOS, deployment.companionAppStoreIos},
                               {platform::RuntimePlatform::Android, deployment.companionAppStoreAndroid}};
}

void UrlSchemeService::Initializing() {
    ServiceBase::Initializing();
    // With an empty key the companion is not registered, so asking to launch it finds no entry and
    // does nothing.
    if (!appKey_.empty()) {
        urlSchemeInfoDict[appKey_] = companion_;
    }
}

void UrlSchemeService::LaunchApp(const std::string& urlSchemeName) {
    const auto entry = urlSchemeInfoDict.find(urlSchemeName);
    if (entry == urlSchemeInfoDict.end()) {
        return;
    }
    // Exceptions end here as a warning, including the std::bad_function_call that an unset openUrl
    // would throw.
    try {
        Launch(entry->second);
    } catch (const std::exception& e) {
        platform::EngineLog::Warning(std::string("LaunchApp:") + e.what());
    }
}

void UrlSchemeService::Launch(const UrlSchemeInfo& info) {
    // An unset hasSchemeHandler counts as no handler, which leads to the fallback on Android and
    // Linux.
    const bool handled = platform_.hasSchemeHandler && platform_.hasSchemeHandler(SchemeOf(info.urlScheme));
    switch (platform_.runtime) {
        case platform::RuntimePlatform::Android:
            if (!handled) {
                const auto store = info.storeUrlDict.find(platform_.runtime);
                if (store != info.storeUrlDict.end() && !store->second.empty()) {
                    platform_.openUrl(store->second);
                }
                // Returns whether or not a store page was opened, so a link that nothing handles
                // is never tried on Android.
                return;
            }
            break;
        case platform::RuntimePlatform::Linux:
            if (!handled) {
                AlertNoHandler();
                return;
            }
            break;
        // Other platforms, iOS among them, open the link whatever the handler check said.
        default:
            break;
    }
    platform_.openUrl(info.urlScheme);
}

void UrlSchemeService::AlertNoHandler() {
    if (!platform_.dialogs) {
        return;
    }
    const auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
    platform_.dialogs->ShowDialog(strings.GetString(kNoHandlerTitleKey), strings.GetString(kNoHandlerMessageKey),
                                  strings.GetString("Btn_Ok"));
}

}  // namespace QUVO_Base

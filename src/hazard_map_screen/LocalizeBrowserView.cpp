/*
 * Opens a localised page in the browser panel and hands web links over to openUrl. Appeared fills
 * in the address template and loads the result. Once a page has loaded, http and https are
 * registered, and messages for them go to openUrl when it is set.
 */
#include "hazard_map_screen/LocalizeBrowserView.h"

#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/EngineLog.h"
#include "platform/core/ReplaceAll.h"

namespace QUVO_Base {
namespace {

constexpr std::string_view kPlatformSpecifier = "{platform}";

bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

std::string LocalizeBrowserView::Address() const {
    using PelmoLib::Localize::LocalizeResourceRepository;
    using PelmoLib::Localize::LocalizeService;
    const std::string withLang = platform::ReplaceAll(url, LocalizeResourceRepository::LocalizeFormatSpecifier,
                                                      platform::SystemLanguageName(LocalizeService::CurrLang()));
    // Every runtime other than iOS gives "android": "help/{platform}.html" becomes
    // "help/iphone.html" on iOS and "help/android.html" elsewhere.
    return platform::ReplaceAll(withLang, kPlatformSpecifier,
                                runtime == platform::RuntimePlatform::IOS ? "iphone" : "android");
}

void LocalizeBrowserView::Appeared() {
    // The base call comes first because it sets the state ShownPanel reads.
    BrowserCloseView::Appeared();
    if (ShownPanel() == nullptr) {
        return;
    }
    const std::string address = Address();
    platform::EngineLog::Info(address);
    GotoPage(address);
}

void LocalizeBrowserView::OnUrlLoaded() {
    if (BrowserView* panel = ShownPanel()) {
        // Registered after a load, not before it, so the panel's first page is fetched with
        // neither scheme intercepted.
        panel->AddUrlScheme("http");
        panel->AddUrlScheme("https");
    }
}

void LocalizeBrowserView::OnUrlSchemeReceived(const platform::UrlSchemeMessage& message) {
    BrowserCloseView::OnUrlSchemeReceived(message);
    if (IsWebScheme(message.scheme) && openUrl) {
        openUrl(message.url);
    }
}

}  // namespace QUVO_Base

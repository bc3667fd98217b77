#pragma once

#include <functional>
#include <string>

#include "hazard_map_screen/BrowserCloseView.h"
#include "platform/services/RuntimePlatform.h"

namespace QUVO_Base {

// The in-app browser for a menu link: url with "{lang}" and "{platform}" filled in. Once a page has loaded, links to
// web addresses leave the view for the system browser, so the view stays on its page.
class LocalizeBrowserView : public BrowserCloseView {
  public:
    platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux;
    // Opens an address with the system.
    std::function<void(const std::string&)> openUrl;

    // url with every "{lang}" as the current language's name and every "{platform}" as "iphone" on iOS and
    // "android" elsewhere.
    std::string Address() const;

  protected:
    void Appeared() override;
    void OnUrlSchemeReceived(const platform::UrlSchemeMessage& message) override;
    void OnUrlLoaded() override;
};

}  // namespace QUVO_Base

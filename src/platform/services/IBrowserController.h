#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/UrlSchemeMessage.h"

namespace platform {

// An embedded web view: loads pages, shows and hides, holds back navigations to intercepted schemes (added and
// removed at run time) as scheme messages, and runs scripts in the page. Main thread only; its events arrive there.
class IBrowserController {
  public:
    virtual ~IBrowserController() = default;

    virtual void ShowBrowser(bool visible) = 0;
    virtual void LoadUrl(const std::string& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void ClearCache() = 0;
    virtual void EvalJS(const std::string& script, std::function<void(const std::string&)> completionHandler,
                        std::function<void(const std::exception&)> errorHandler) = 0;
    // A scheme already intercepted is not added twice.
    virtual void AddUrlScheme(const std::string& scheme) = 0;
    virtual void RemoveUrlScheme(const std::string& scheme) = 0;
    virtual void RemoveAllUrlScheme() = 0;

    Event<const UrlSchemeMessage&> OnUrlSchemeReceived;
    Event<> OnUrlLoadError;
    Event<> OnUrlLoaded;
};

}  // namespace platform

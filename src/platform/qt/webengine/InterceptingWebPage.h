#pragma once

#include <QWebEnginePage>
#include <functional>
#include <string>

class QWebEngineNewWindowRequest;

namespace platform {

// A page that asks, for every navigation the page itself starts (a link, a form, a script, a redirect, history),
// whether it is held back; loads the application asks for always go ahead. A link the user follows into a new
// window opens in the system browser instead; a window a script opens by itself opens nowhere.
class InterceptingWebPage final : public QWebEnginePage {
  public:
    // Answers true when the navigation to the address is held back.
    using Interceptor = std::function<bool(const QUrl&)>;
    // Opens a web address (http or https) in the system browser.
    using Opener = std::function<void(const std::string&)>;

    InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor, Opener openExternally);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    void OnNewWindowRequested(const QWebEngineNewWindowRequest& request) const;

    Interceptor interceptor_;
    Opener openExternally_;
};

}  // namespace platform

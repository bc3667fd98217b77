#pragma once

#include <QWebEnginePage>
#include <functional>

#include "platform/qt/webengine/ExternalLinkPage.h"

namespace platform {

// A page that asks, for every navigation the page itself starts (a link, a form, a script, a redirect, history),
// whether it is held back; loads the application asks for always go ahead. A link that asks for a new window
// opens in the system browser instead.
class InterceptingWebPage final : public QWebEnginePage {
  public:
    // Answers true when the navigation to the address is held back.
    using Interceptor = std::function<bool(const QUrl&)>;

    InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor, ExternalLinkPage::Opener openExternally);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

  private:
    Interceptor interceptor_;
    ExternalLinkPage::Opener openExternally_;
};

}  // namespace platform

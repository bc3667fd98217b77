#pragma once

#include <QWebEnginePage>
#include <functional>

namespace platform {

// A page that asks, for every navigation the page itself starts (a link, a form, a script, a redirect, history),
// whether it is held back; loads the application asks for always go ahead.
class InterceptingWebPage final : public QWebEnginePage {
  public:
    // Answers true when the navigation to the address is held back.
    using Interceptor = std::function<bool(const QUrl&)>;

    InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    Interceptor interceptor_;
};

}  // namespace platform

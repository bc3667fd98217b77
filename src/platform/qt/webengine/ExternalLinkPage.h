#pragma once

#include <QWebEnginePage>
#include <functional>
#include <string>

namespace platform {

// The page behind a link that asks for a new window: it loads nothing, hands the link's web address (http or https;
// any other is logged and dropped) to the system browser and goes.
class ExternalLinkPage final : public QWebEnginePage {
  public:
    using Opener = std::function<void(const std::string&)>;

    ExternalLinkPage(QWebEngineProfile* profile, Opener open);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    Opener open_;
};

}  // namespace platform

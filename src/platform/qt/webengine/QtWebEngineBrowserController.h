#pragma once

#include <QRect>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/IBrowserController.h"

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class QWindow;

namespace platform {

class ConfinedFileInterceptor;
class DeniedSchemeHandler;
class InterceptingWebPage;

// The web view on the desktop: a QWebEngineView laid as a native child over the host window, on the rectangle
// that `locate` gives in the host's coordinates, followed while the window resizes or the rectangle moves. Without a
// host (a headless run) it loads pages and runs scripts unseen. Each controller has its own in-memory profile, so
// nothing a page stores outlives it (what Chromium keeps on the disk anyway goes in the process's own folder), and
// its pages reach no file outside the packaged assets. Main thread only;
// needs a QApplication made after QtWebEngineSetup.
class QtWebEngineBrowserController final : public IBrowserController {
  public:
    using Locator = std::function<std::optional<QRect>()>;

    struct Options {
        // The packaged assets' folder: relative addresses are read in it, absolute ones as they are, and pages load
        // no file from outside it (none at all without it).
        std::string assetsFolder;
        // Opens a link the user follows into a new window (the system browser).
        std::function<void(const std::string&)> openExternally;
    };

    QtWebEngineBrowserController(QWindow* host, Locator locate, Options options = {});
    ~QtWebEngineBrowserController() override;

    void ShowBrowser(bool visible) override;
    void LoadUrl(const std::string& url) override;
    void GoBack() override;
    void GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void ClearCache() override;
    // Completes with the script's value as text (a string as it is, anything else as JSON); an exception thrown by
    // the script becomes the error "resultCode=1: " and its message.
    void EvalJS(const std::string& script, std::function<void(const std::string&)> completionHandler,
                std::function<void(const std::exception&)> errorHandler) override;
    void AddUrlScheme(const std::string& scheme) override;
    void RemoveUrlScheme(const std::string& scheme) override;
    void RemoveAllUrlScheme() override;

    // The view's rectangle in the host's coordinates, and whether it is shown.
    QRect Geometry() const;
    bool IsShown() const;

  private:
    bool Intercepts(const QUrl& url);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void Place();

    QWindow* host_;
    Locator locate_;
    QUrl baseUrl_;
    std::vector<std::string> urlSchemes_;
    bool shown_ = false;
    // Destroyed in reverse: the view, then its page, then the profile they use, then what the profile calls.
    std::unique_ptr<ConfinedFileInterceptor> fileInterceptor_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<DeniedSchemeHandler> schemeHandler_;
    std::unique_ptr<InterceptingWebPage> page_;
    std::unique_ptr<QWebEngineView> view_;
    QTimer placementTimer_;
    // Tells script results that arrive after the controller has gone to drop themselves.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform

#include "platform/qt/webengine/InterceptingWebPage.h"

#include <QWebEngineNewWindowRequest>

#include "platform/core/EngineLog.h"

namespace platform {

InterceptingWebPage::InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor, Opener openExternally)
    : QWebEnginePage(profile), interceptor_(std::move(interceptor)), openExternally_(std::move(openExternally)) {
    // Left unanswered, a request opens no window in the view.
    QObject::connect(this, &QWebEnginePage::newWindowRequested, this,
                     [this](const QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
}

bool InterceptingWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Frames inside the page load what they load; only the page's own address is the user's navigation.
    if (type == NavigationTypeTyped || !isMainFrame) {
        return true;
    }
    return !interceptor_(url);
}

void InterceptingWebPage::OnNewWindowRequested(const QWebEngineNewWindowRequest& request) const {
    const QUrl url = request.requestedUrl();
    const std::string address = url.toString().toStdString();
    if (!request.isUserInitiated()) {
        EngineLog::Warning("A window a page opens without the user's click is not opened: " + address);
        return;
    }
    // The system opens any address with whatever handles it (a file with its program, a scheme with its app):
    // what a page asks for gets no further than the web browser.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        EngineLog::Warning("A new window on an address other than the web's is not opened: " + address);
        return;
    }
    if (openExternally_) openExternally_(address);
}

}  // namespace platform

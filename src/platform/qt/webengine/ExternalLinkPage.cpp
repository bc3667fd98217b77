#include "platform/qt/webengine/ExternalLinkPage.h"

#include "platform/core/EngineLog.h"

namespace platform {

ExternalLinkPage::ExternalLinkPage(QWebEngineProfile* profile, Opener open)
    : QWebEnginePage(profile), open_(std::move(open)) {}

bool ExternalLinkPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (isMainFrame) {
        // The system opens any address with whatever handles it (a file with its program, a scheme with its app):
        // what a page asks for gets no further than the web browser.
        const QString scheme = url.scheme();
        if (scheme == "http" || scheme == "https") {
            if (open_) open_(url.toString().toStdString());
        } else {
            EngineLog::Warning("A new window on an address other than the web's is not opened: " +
                               url.toString().toStdString());
        }
        deleteLater();
    }
    return false;
}

}  // namespace platform

#include "platform/qt/webengine/ExternalLinkPage.h"

namespace platform {

ExternalLinkPage::ExternalLinkPage(QWebEngineProfile* profile, Opener open)
    : QWebEnginePage(profile), open_(std::move(open)) {}

bool ExternalLinkPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (isMainFrame) {
        if (open_) open_(url.toString().toStdString());
        deleteLater();
    }
    return false;
}

}  // namespace platform

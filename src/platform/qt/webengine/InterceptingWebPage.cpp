#include "platform/qt/webengine/InterceptingWebPage.h"

namespace platform {

InterceptingWebPage::InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor,
                                         ExternalLinkPage::Opener openExternally)
    : QWebEnginePage(profile), interceptor_(std::move(interceptor)), openExternally_(std::move(openExternally)) {}

bool InterceptingWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Frames inside the page load what they load; only the page's own address is the user's navigation.
    if (type == NavigationTypeTyped || !isMainFrame) {
        return true;
    }
    return !interceptor_(url);
}

QWebEnginePage* InterceptingWebPage::createWindow(WebWindowType) {
    // Owned by this page until it has handed its address on and deleted itself.
    auto* page = new ExternalLinkPage(profile(), openExternally_);
    page->setParent(this);
    return page;
}

}  // namespace platform

#include "platform/qt/webengine/InterceptingWebPage.h"

namespace platform {

InterceptingWebPage::InterceptingWebPage(QWebEngineProfile* profile, Interceptor interceptor)
    : QWebEnginePage(profile), interceptor_(std::move(interceptor)) {}

bool InterceptingWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Frames inside the page load what they load; only the page's own address is the user's navigation.
    if (type == NavigationTypeTyped || !isMainFrame) {
        return true;
    }
    return !interceptor_(url);
}

}  // namespace platform

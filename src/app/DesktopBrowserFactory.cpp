/*
 * Makes the factory that gives each browser panel its web view, or an empty factory when
 * HAZARDMAP_HAS_WEBENGINE is not defined. Create logs the sandbox state and returns a closure that
 * holds the host window and the shared options. Each call of that closure builds one controller,
 * with a locator that works out the panel's rectangle afresh through HostRect whenever it is
 * asked.
 */
#include "app/DesktopBrowserFactory.h"

#include "platform/core/EngineLog.h"

#ifdef HAZARDMAP_HAS_WEBENGINE
#include <QWindow>
#include <cmath>

#include "app/ScreenRectLocator.h"
#include "platform/qt/webengine/QtWebEngineBrowserController.h"
#include "platform/qt/webengine/QtWebEngineSetup.h"
#endif

namespace QUVO_Base {

#ifdef HAZARDMAP_HAS_WEBENGINE
namespace {

// The area's screen rectangle (pixels from the lower left) in the host's coordinates (from the upper left).
std::optional<QRect> HostRect(QWindow& host, const platform::Ref<platform::RectTransform>& area) {
    const platform::RectTransform* rect = area.Get();
    // A null area or one without a screen rectangle gives nullopt, so whoever calls the locator
    // must cope with having no place.
    if (rect == nullptr) {
        return std::nullopt;
    }
    const auto screen = ScreenRectLocator::Find(rect->sceneObject());
    if (!screen) {
        return std::nullopt;
    }
    const double ratio = host.devicePixelRatio();
    // The flip is done in device pixels, and the division by the ratio then gives Qt's logical
    // ones. With a host 600 high at ratio 2, an area at y 100 and 200 high has its top at 1200 -
    // 300 = 900, which becomes 450.
    const double top = host.height() * ratio - (screen->y + screen->height);
    return QRect(static_cast<int>(std::lround(screen->x / ratio)), static_cast<int>(std::lround(top / ratio)),
                 static_cast<int>(std::lround(screen->width / ratio)),
                 static_cast<int>(std::lround(screen->height / ratio)));
}

void LogSandbox() {
    switch (platform::QtWebEngineSetup::SandboxState()) {
        case platform::QtWebEngineSetup::Sandbox::OffAsRoot:
            platform::EngineLog::Info(
                "Web view: running as root, where Chromium refuses its sandbox; it runs without one");
            return;
        case platform::QtWebEngineSetup::Sandbox::OffByEnvironment:
            platform::EngineLog::Warning(
                "Web view: QTWEBENGINE_DISABLE_SANDBOX is set, so Chromium's sandbox is off; it runs without one");
            return;
        case platform::QtWebEngineSetup::Sandbox::On:
            return;
    }
}

}  // namespace

void DesktopBrowserFactory::BeforeApplication() { platform::QtWebEngineSetup::BeforeApplication({}); }

BrowserView::ControllerFactory DesktopBrowserFactory::Create(QWindow* host, const std::string& packagedAssetsPath,
                                                             std::function<void(const std::string&)> openUrl) {
    LogSandbox();
    platform::QtWebEngineBrowserController::Options options;
    options.assetsFolder = packagedAssetsPath;
    options.openExternally = std::move(openUrl);
    return [host, options](platform::RectTransform* area) -> std::unique_ptr<platform::IBrowserController> {
        platform::QtWebEngineBrowserController::Locator locate;
        if (host != nullptr) {
            // The area is held as a Ref so that HostRect can test it for null on each call. The
            // host is a plain pointer and must outlive the locator. Without a host the locator
            // stays empty.
            locate = [host, ref = platform::Ref<platform::RectTransform>(area)] { return HostRect(*host, ref); };
        }
        return std::make_unique<platform::QtWebEngineBrowserController>(host, std::move(locate), options);
    };
}

#else

void DesktopBrowserFactory::BeforeApplication() {}

BrowserView::ControllerFactory DesktopBrowserFactory::Create(QWindow*, const std::string&,
                                                             std::function<void(const std::string&)>) {
    platform::EngineLog::Info("This build has no web view (QtWebEngine): web pages do not open");
    return {};
}

#endif

}  // namespace QUVO_Base

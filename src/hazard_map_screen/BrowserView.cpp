/*
 * Keeps a web view alive between Appeared and DisAppeared and passes its events on as the panel's
 * own. Appeared makes the controller, wires its events, loads the home page and then shows it; the
 * other operations act on that controller while it exists. Addresses go through AddressFor only
 * when loaded with a path type.
 */
#include "hazard_map_screen/BrowserView.h"

#include "platform/core/EngineLog.h"
#include "platform/core/PathUtility.h"
#include "platform/services/WebRequest.h"

namespace QUVO_Base {
namespace {

// Android's web view reads the packaged assets at this address.
constexpr std::string_view kAndroidAssetUrl = "file:///android_asset";

}  // namespace

void BrowserView::Awake() {
    ViewBase::Awake();
    if (btnClose) {
        closeSubscription_ = btnClose->onClick.SubscribeScoped([this] { OnClosed.Raise(); });
    }
}

void BrowserView::Appeared() {
    try {
        CreateBrowserController();
    } catch (const std::exception& e) {
        // A failure leaves the panel open without a web view: a half-made controller is dropped,
        // and later operations find none.
        browserCtrl_.reset();
        platform::EngineLog::Error(std::string("CreateBrowserController:") + e.what());
    }
}

void BrowserView::CreateBrowserController() {
    if (!createController) {
        throw platform::InvalidOperationException("no web view can be made here");
    }
    browserCtrl_ = createController(browserSize.Get());
    if (!browserCtrl_) {
        throw platform::InvalidOperationException("the web view was not made");
    }
    // These handlers capture this without a subscription to hold, because the events belong to the
    // controller, which this panel owns.
    browserCtrl_->OnUrlSchemeReceived.Subscribe([this](const auto& message) { OnUrlSchemeReceived.Raise(message); });
    browserCtrl_->OnUrlLoadError.Subscribe([this] { OnUrlLoadError.Raise(); });
    browserCtrl_->OnUrlLoaded.Subscribe([this] { OnUrlLoaded.Raise(); });
    // The handlers are in place before the first load, so its result is not missed. A load that
    // throws is logged inside LoadUrl, and the web view is still shown.
    GotoHome();
    browserCtrl_->ShowBrowser(true);
}

void BrowserView::DisAppeared() {
    if (!browserCtrl_) {
        return;
    }
    browserCtrl_->ClearCache();
    browserCtrl_.reset();
}

void BrowserView::GotoHome() { LoadUrl(homeUrl, pathType); }

void BrowserView::LoadUrl(const std::string& url, PathType type) {
    if (url.empty() || !browserCtrl_) {
        return;
    }
    try {
        browserCtrl_->LoadUrl(AddressFor(url, type));
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("LoadUrl:") + e.what());
    }
}

std::string BrowserView::AddressFor(const std::string& url, PathType type) const {
    const bool android = runtime == platform::RuntimePlatform::Android;
    if (type == PathType::StreamingAssets) {
        return android ? platform::JoinPath(kAndroidAssetUrl, url)
                       : platform::WebRequest::ToAbsoluteUri(StreamingAssetURLForPath(url));
    }
    // Only Android's web view has its own address for the packaged assets; elsewhere their path stays readable.
    if (android && !packagedAssetsPath.empty() && url.starts_with(packagedAssetsPath)) {
        return std::string(kAndroidAssetUrl) + url.substr(packagedAssetsPath.size());
    }
    // Relative is not treated apart from Absolute: both reach this line unchanged unless the
    // Android rule above applied.
    return url;
}

std::string BrowserView::StreamingAssetURLForPath(const std::string& path) const {
    return platform::JoinPath(packagedAssetsPath, path);
}

void BrowserView::ShowBrowser(bool visible) {
    if (browserCtrl_) browserCtrl_->ShowBrowser(visible);
}

// Unlike the overload with a path type, this passes the text on as it is, empty or not, and lets
// an exception reach the caller.
void BrowserView::LoadUrl(const std::string& url) {
    if (browserCtrl_) browserCtrl_->LoadUrl(url);
}

void BrowserView::GoBack() {
    if (browserCtrl_) browserCtrl_->GoBack();
}

void BrowserView::GoForward() {
    if (browserCtrl_) browserCtrl_->GoForward();
}

bool BrowserView::CanGoBack() const { return browserCtrl_ && browserCtrl_->CanGoBack(); }
bool BrowserView::CanGoForward() const { return browserCtrl_ && browserCtrl_->CanGoForward(); }

void BrowserView::ClearCache() {
    if (browserCtrl_) browserCtrl_->ClearCache();
}

void BrowserView::EvalJS(const std::string& script, std::function<void(const std::string&)> completionHandler,
                         std::function<void(const std::exception&)> errorHandler) {
    if (browserCtrl_) browserCtrl_->EvalJS(script, std::move(completionHandler), std::move(errorHandler));
}

void BrowserView::AddUrlScheme(const std::string& scheme) {
    if (browserCtrl_) browserCtrl_->AddUrlScheme(scheme);
}

void BrowserView::RemoveUrlScheme(const std::string& scheme) {
    if (browserCtrl_) browserCtrl_->RemoveUrlScheme(scheme);
}

void BrowserView::RemoveAllUrlScheme() {
    if (browserCtrl_) browserCtrl_->RemoveAllUrlScheme();
}

}  // namespace QUVO_Base

/*
 * Runs one page in a view of its own: the constructor wires profile, page and view together, and
 * LoadUrl starts a load. The page calls back through Intercepts, which holds back navigations to
 * the schemes in urlSchemes_, and OnLoadingChanged, which turns the end of a load into an event.
 * With a host, a timer calls Place, the one method that moves, shows and hides the view;
 * ShowBrowser only records the wish and calls it. EvalJS answers later, through a callback guarded
 * by alive_.
 */
#include "platform/qt/webengine/QtWebEngineBrowserController.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>

#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/webengine/ConfinedFileInterceptor.h"
#include "platform/qt/webengine/DeniedSchemeHandler.h"
#include "platform/qt/webengine/InterceptingWebPage.h"
#include "platform/qt/webengine/QtWebEngineSetup.h"

namespace platform {
namespace {

// Follows the engine's frame rate, so the view keeps up with a rectangle that moves.
constexpr int kPlacementIntervalMs = 33;
// What a finished load reports as its status when no HTTP status came with it (a file, a page of the view's own).
constexpr int kStatusOk = 200;

std::string Text(const QString& text) { return text.toStdString(); }

// The script runs inside a guard, so that a thrown exception comes back as a result and not as a silent null.
QString Guarded(const std::string& script) {
    // JSON does the escaping, so quotes and line breaks in the script cannot end the literal
    // early. The script 1+1 becomes ["1+1"], whose item 0 is evaluated, and the guard returns
    // [0,2]; a throw returns [1,message].
    const QByteArray literal = QJsonDocument(QJsonArray{QString::fromStdString(script)}).toJson(QJsonDocument::Compact);
    // Called as (0,eval), eval is indirect and runs the script in the global scope, so what it
    // declares with var is still there for the next script.
    return QStringLiteral("(function(){try{return [0,(0,eval)(%1[0])];}catch(e){return [1,String(e)];}})()")
        .arg(QString::fromUtf8(literal));
}

QUrl FolderUrl(const std::string& folder) {
    return folder.empty() ? QUrl() : QUrl::fromLocalFile(QDir(QString::fromStdString(folder)).absolutePath() + "/");
}

std::string ValueText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return Text(value.toString());
    }
    // A JSON document has an array or an object at its top, so the value is wrapped in an array
    // and the brackets are cut off again: 5 becomes [5], then 5.
    const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2).toStdString();
}

}  // namespace

QtWebEngineBrowserController::QtWebEngineBrowserController(QWindow* host, Locator locate, Options options)
    : host_(host),
      locate_(std::move(locate)),
      baseUrl_(FolderUrl(options.assetsFolder)),
      fileInterceptor_(std::make_unique<ConfinedFileInterceptor>(options.assetsFolder)),
      profile_(std::make_unique<QWebEngineProfile>()),
      schemeHandler_(std::make_unique<DeniedSchemeHandler>()) {
    // Local pages keep Qt's leave to read file: addresses, and the interceptor keeps them to the assets; remote pages
    // reach no file: at all, which Chromium refuses them.
    profile_->setUrlRequestInterceptor(fileInterceptor_.get());
    if (const std::string& folder = QtWebEngineSetup::DiskFolder(); !folder.empty()) {
        profile_->setPersistentStoragePath(QString::fromStdString(folder));
    }
    for (const auto& scheme : QtWebEngineSetup::CustomSchemes()) {
        profile_->installUrlSchemeHandler(QByteArray::fromStdString(scheme), schemeHandler_.get());
    }
    page_ = std::make_unique<InterceptingWebPage>(
        profile_.get(), [this](const QUrl& url) { return Intercepts(url); }, std::move(options.openExternally));
    QObject::connect(page_.get(), &QWebEnginePage::loadingChanged,
                     [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
    view_ = std::make_unique<QWebEngineView>();
    view_->setPage(page_.get());
    // Without a host the timer never starts and Place returns at once, so the view stays hidden.
    if (host_ != nullptr) {
        view_->setWindowFlags(Qt::FramelessWindowHint);
        view_->setAttribute(Qt::WA_NativeWindow);
        // Asking for the id creates the native window now, so that the first Place finds a window
        // handle to put under the host.
        view_->winId();
        placementTimer_.setInterval(kPlacementIntervalMs);
        QObject::connect(&placementTimer_, &QTimer::timeout, [this] { Place(); });
        placementTimer_.start();
        Place();
    }
}

// The body runs before the members are destroyed, so a script callback that comes while the page
// goes already finds the flag cleared.
QtWebEngineBrowserController::~QtWebEngineBrowserController() {
    *alive_ = false;
    placementTimer_.stop();
}

void QtWebEngineBrowserController::ShowBrowser(bool visible) {
    shown_ = visible;
    Place();
}

void QtWebEngineBrowserController::Place() {
    if (host_ == nullptr) {
        return;
    }
    // Qt makes the view's native window anew when the page's first frame asks for another kind of surface, and the
    // new one starts out on its own: it goes back over the host each time.
    if (QWindow* window = view_->windowHandle(); window != nullptr && window->parent() != host_) {
        // Done before the geometry is set, since the rectangle is in the host's coordinates and
        // means the right place only for a child of the host.
        window->setParent(host_);
    }
    // No locator, no rectangle or an empty one hides the view but leaves shown_ as it is, so the
    // view comes back by itself on a later tick when there is a rectangle again.
    const std::optional<QRect> rect = shown_ && locate_ ? locate_() : std::nullopt;
    if (!rect || rect->isEmpty()) {
        view_->hide();
        return;
    }
    // Place runs on every tick, so the view is touched only where it differs from what is wanted.
    if (view_->geometry() != *rect) {
        view_->setGeometry(*rect);
    }
    if (!view_->isVisible()) {
        view_->show();
    }
}

QRect QtWebEngineBrowserController::Geometry() const { return view_->geometry(); }
bool QtWebEngineBrowserController::IsShown() const { return view_->isVisible(); }

void QtWebEngineBrowserController::LoadUrl(const std::string& url) {
    QUrl address(QString::fromStdString(url));
    if (!address.isValid()) {
        throw FormatException("not an address: " + url);
    }
    if (address.isRelative() && baseUrl_.isValid()) {
        address = baseUrl_.resolved(address);
    }
    page_->load(address);
}

void QtWebEngineBrowserController::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    const std::string url = Text(info.url().toString());
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus: {
            // The error code is an HTTP status only in that domain. Just 200 counts as loaded: a
            // load that succeeds with status 203 still raises OnUrlLoadError.
            const int status =
                info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : kStatusOk;
            EngineLog::Info(CompositeFormat("OnLoadFinished:url={0}, statusCode={1}", {url, status}));
            if (status == kStatusOk) {
                OnUrlLoaded.Raise();
            } else {
                OnUrlLoadError.Raise();
            }
            return;
        }
        case QWebEngineLoadingInfo::LoadFailedStatus:
            EngineLog::Info("OnPageErrorReceived:" + std::to_string(info.errorCode()) + ":" + Text(info.errorString()));
            OnUrlLoadError.Raise();
            return;
        case QWebEngineLoadingInfo::LoadStartedStatus:
        // A stopped load raises neither event, so a caller cannot count on one for each LoadUrl.
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            return;
    }
}

// True holds the navigation back. The listeners run inside the page's navigation check, before it
// has its answer.
bool QtWebEngineBrowserController::Intercepts(const QUrl& url) {
    const std::string scheme = Text(url.scheme());
    if (std::find(urlSchemes_.begin(), urlSchemes_.end(), scheme) == urlSchemes_.end()) {
        return false;
    }
    // The message is the path alone: app:close?x=1 gives "close", and the query is left only in
    // the url.
    UrlSchemeMessage message{Text(url.toString()), scheme, Text(url.path())};
    EngineLog::Info(CompositeFormat("OnMessageReceived:url={0}, scheme={1}, message={2}",
                                    {message.url, message.scheme, message.message}));
    OnUrlSchemeReceived.Raise(message);
    return true;
}

void QtWebEngineBrowserController::GoBack() { view_->back(); }
void QtWebEngineBrowserController::GoForward() { view_->forward(); }
bool QtWebEngineBrowserController::CanGoBack() const { return page_->history()->canGoBack(); }
bool QtWebEngineBrowserController::CanGoForward() const { return page_->history()->canGoForward(); }

// Only the HTTP cache is emptied; cookies and page storage stay with the profile.
void QtWebEngineBrowserController::ClearCache() { profile_->clearHttpCache(); }

void QtWebEngineBrowserController::EvalJS(const std::string& script,
                                          std::function<void(const std::string&)> completionHandler,
                                          std::function<void(const std::exception&)> errorHandler) {
    // The callback holds its own share of the flag and uses no member, so it can run after the
    // controller has gone.
    page_->runJavaScript(Guarded(script), [alive = alive_, completionHandler = std::move(completionHandler),
                                           errorHandler = std::move(errorHandler)](const QVariant& result) {
        if (!*alive) {
            return;
        }
        // A result that is no list converts to an empty one and is reported as "no result". A
        // script that throws Error("x") gives "resultCode=1: Error: x".
        const QVariantList outcome = result.toList();
        if (outcome.size() == 2 && outcome[0].toInt() == 0) {
            if (completionHandler) completionHandler(ValueText(outcome[1]));
        } else if (errorHandler) {
            const std::string reason = outcome.size() == 2 ? Text(outcome[1].toString()) : "no result";
            errorHandler(InvalidOperationException("resultCode=1: " + reason));
        }
    });
}

// The comparison in Intercepts is exact and QUrl gives schemes in lower case, so a scheme has to
// be added in lower case to match. This list starts empty and is separate from the schemes
// registered at setup: one registered but not added here is not held back and ends at the
// DeniedSchemeHandler.
void QtWebEngineBrowserController::AddUrlScheme(const std::string& scheme) {
    if (std::find(urlSchemes_.begin(), urlSchemes_.end(), scheme) == urlSchemes_.end()) {
        urlSchemes_.push_back(scheme);
    }
}

void QtWebEngineBrowserController::RemoveUrlScheme(const std::string& scheme) { std::erase(urlSchemes_, scheme); }

void QtWebEngineBrowserController::RemoveAllUrlScheme() { urlSchemes_.clear(); }

}  // namespace platform

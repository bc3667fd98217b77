/*
 * Plays a browser for tests by writing calls into a shared journal and keeping a small model of
 * the page: the current address and a stack of earlier ones. Loading pushes the old address and
 * going back pops it. Test-side methods raise the events a real page would cause, and a navigation
 * either becomes a scheme event or goes through the same load path as the code under test.
 * Handlers and events run inside the call that triggers them.
 */
#include "platform/testing/RecordingBrowserController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

RecordingBrowserController::RecordingBrowserController(std::shared_ptr<std::vector<std::string>> journal)
    : journal_(std::move(journal)) {}

RecordingBrowserController::~RecordingBrowserController() { Record("Destroyed"); }

void RecordingBrowserController::Record(std::string call) {
    if (journal_) journal_->push_back(std::move(call));
}

void RecordingBrowserController::ShowBrowser(bool visible) { Record(visible ? "ShowBrowser:1" : "ShowBrowser:0"); }

void RecordingBrowserController::LoadUrl(const std::string& url) {
    Record("LoadUrl:" + url);
    // The first load has no page to return to, so it leaves the history empty and CanGoBack false.
    if (!currentUrl.empty()) history_.push_back(currentUrl);
    currentUrl = url;
}

void RecordingBrowserController::GoBack() {
    // Journalled even when there is no history and the address stays as it is.
    Record("GoBack");
    if (!history_.empty()) {
        currentUrl = history_.back();
        history_.pop_back();
    }
}

void RecordingBrowserController::GoForward() { Record("GoForward"); }
bool RecordingBrowserController::CanGoBack() const { return !history_.empty(); }
bool RecordingBrowserController::CanGoForward() const { return false; }
void RecordingBrowserController::ClearCache() { Record("ClearCache"); }

void RecordingBrowserController::EvalJS(const std::string& script,
                                        std::function<void(const std::string&)> completionHandler,
                                        std::function<void(const std::exception&)> errorHandler) {
    Record("EvalJS:" + script);
    if (scriptResultCode == "0") {
        // Runs before EvalJS returns, so a caller must be ready for its handler at once.
        if (completionHandler) completionHandler(scriptResultData);
    } else if (errorHandler) {
        errorHandler(std::runtime_error("resultCode=" + scriptResultCode));
    }
}

void RecordingBrowserController::AddUrlScheme(const std::string& scheme) {
    if (std::ranges::find(urlSchemes, scheme) == urlSchemes.end()) urlSchemes.push_back(scheme);
}

void RecordingBrowserController::RemoveUrlScheme(const std::string& scheme) { std::erase(urlSchemes, scheme); }
void RecordingBrowserController::RemoveAllUrlScheme() { urlSchemes.clear(); }

void RecordingBrowserController::FinishLoad(int statusCode) {
    if (statusCode == 200) {
        OnUrlLoaded.Raise();
    } else {
        OnUrlLoadError.Raise();
    }
}

void RecordingBrowserController::PageError() { OnUrlLoadError.Raise(); }

bool RecordingBrowserController::Navigate(const std::string& url) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    if (std::ranges::find(urlSchemes, scheme) == urlSchemes.end()) {
        // A link that is not intercepted also appears in the journal as "LoadUrl:" and can be
        // undone with GoBack.
        LoadUrl(url);
        return false;
    }
    // The path part: after "//authority" when there is one.
    std::string rest = url.substr(colon + 1);
    if (rest.starts_with("//")) {
        const auto slash = rest.find('/', 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    OnUrlSchemeReceived.Raise(UrlSchemeMessage{url, scheme, rest});
    return true;
}

}  // namespace platform

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/IBrowserController.h"

namespace platform {

// A web view without a page: records every call in a journal that outlives it ("LoadUrl:about:blank",
// "ShowBrowser:1", ..., "Destroyed"), and lets a test play the page's side: a finished load, a page error, a
// navigation (held back as a scheme message when its scheme is intercepted) and a script's result.
class RecordingBrowserController final : public IBrowserController {
  public:
    explicit RecordingBrowserController(std::shared_ptr<std::vector<std::string>> journal);
    ~RecordingBrowserController() override;

    void ShowBrowser(bool visible) override;
    void LoadUrl(const std::string& url) override;
    void GoBack() override;
    void GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void ClearCache() override;
    void EvalJS(const std::string& script, std::function<void(const std::string&)> completionHandler,
                std::function<void(const std::exception&)> errorHandler) override;
    void AddUrlScheme(const std::string& scheme) override;
    void RemoveUrlScheme(const std::string& scheme) override;
    void RemoveAllUrlScheme() override;

    // A load that ends with this HTTP status: loaded at 200, a load error otherwise.
    void FinishLoad(int statusCode);
    void PageError();
    // The page follows a link: true when its scheme is intercepted and it became a scheme message; otherwise the
    // page moves there.
    bool Navigate(const std::string& url);

    // What the next scripts give back: data with result code "0", an error otherwise.
    std::string scriptResultCode = "0";
    std::string scriptResultData;

    std::vector<std::string> urlSchemes;
    std::string currentUrl;

  private:
    void Record(std::string call);

    std::shared_ptr<std::vector<std::string>> journal_;
    std::vector<std::string> history_;
};

}  // namespace platform

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Disposable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/IBrowserController.h"
#include "platform/services/RuntimePlatform.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The reusable browser panel: a web view exists only while the panel shows, inside browserSize's screen area.
// Its controller operations forward to that web view and do nothing (or answer false) without one.
class BrowserView : public PelmoLib::Views::ViewBase, public platform::IBrowserController {
  public:
    enum class PathType { Absolute = 0, Relative = 1, StreamingAssets = 2 };

    // Makes the web view covering the given area; the application supplies the platform's.
    using ControllerFactory = std::function<std::unique_ptr<platform::IBrowserController>(platform::RectTransform*)>;

    ControllerFactory createController;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::RectTransform> browserSize;
    std::string homeUrl;
    PathType pathType = PathType::Absolute;
    // The packaged-assets folder and the platform, which decide how packaged files are addressed.
    std::string packagedAssetsPath;
    platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux;

    platform::Event<> OnClosed;

    platform::IBrowserController* browserCtrl() const { return browserCtrl_.get(); }

    void GotoHome();
    // An empty url does nothing; a failed load is logged, not thrown.
    void LoadUrl(const std::string& url, PathType type);
    std::string StreamingAssetURLForPath(const std::string& path) const;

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

  protected:
    void Awake() override;
    void Appeared() override;
    void DisAppeared() override;

  private:
    void CreateBrowserController();
    std::string AddressFor(const std::string& url, PathType type) const;

    std::unique_ptr<platform::IBrowserController> browserCtrl_;
    platform::Disposable closeSubscription_;
};

}  // namespace QUVO_Base

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppServiceRepository.h"
#include "platform/core/Container.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "shell/ScenePresenter.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The hazard map screen until the screen's own presenter with its map and camera views lands: it shows its window
// with the chosen menu entry and the shared location and zoom, and saves the scene status when the screen ends,
// when the application pauses and when it quits.
class HazardMapScreenPresenter : public PelmoLib::Presenters::ScenePresenter {
  public:
    platform::Ref<PelmoLib::Views::WindowBase> hazardMapWindow;
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Text> statusText;
    // The string key of each top-menu entry's title, by menu number.
    std::vector<std::string> menuTitleKeys;

    void Inject(platform::Container& container) { appSvsRepo = container.Resolve<AppServiceRepository>(); }

    using ScenePresenter::StartScene;
    void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) override;
    void EndScene() override;
    void SetVisibility(bool visibility) override { hazardMapWindow->SetVisibility(visibility); }

    // "lon, lat / zoom" of the shared status.
    static std::string StatusLine(SceneStatusRepository& status);

  protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { SaveStatus(); }

  private:
    void SaveStatus();

    std::shared_ptr<AppServiceRepository> appSvsRepo;
};

}  // namespace QUVO_Base

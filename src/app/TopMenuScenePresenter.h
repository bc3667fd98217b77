#pragma once

#include <memory>

#include "hazard_map_screen/AppServiceRepository.h"
#include "platform/core/Container.h"
#include "platform/core/EventToken.h"
#include "platform/engine/Ref.h"
#include "shell/ScenePresenter.h"
#include "shell/TopMenuWindow.h"

namespace QUVO_Base {

// The top menu screen: a pressed menu button's number becomes the hazard map screen's menu number, and the screen
// asks to be left.
class TopMenuScenePresenter : public PelmoLib::Presenters::ScenePresenter {
  public:
    platform::Ref<TopMenuWindow> topMenuWindow;

    void Inject(platform::Container& container) { appSvsRepo = container.Resolve<AppServiceRepository>(); }

    using ScenePresenter::StartScene;
    void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) override;
    void EndScene() override;
    void SetVisibility(bool visibility) override { topMenuWindow->SetVisibility(visibility); }

  private:
    void OnGotoHazardMap(int num);

    std::shared_ptr<AppServiceRepository> appSvsRepo;
    SceneStatusRepository* sceneStatusRepo = nullptr;
    platform::EventToken gotoHazardMapToken_;
};

}  // namespace QUVO_Base

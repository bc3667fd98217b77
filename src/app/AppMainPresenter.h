#pragma once

#include <memory>

#include "app/AppPlatformContext.h"
#include "app/AppServiceRepository.h"
#include "app/HazardMapScreenPresenter.h"
#include "app/SceneTransitionService.h"
#include "app/TopMenuScenePresenter.h"
#include "ar_view/DevicesServiceRepository.h"
#include "hazard_data/HazardLayerRepository.h"
#include "platform/core/Container.h"
#include "platform/core/Task.h"
#include "platform/engine/Ref.h"
#include "shell/InitWindow.h"
#include "shell/PresenterBase.h"
#include "shell/ScenePresenter.h"
#include "shell/StateMachine.h"

namespace QUVO_Base {

// The application object: one per scene. When it wakes it hides every window, awaits the localisation, then
// initialises the services and enters the Init state; it updates the state machine every frame and releases the
// hazard databases on quit.
class AppMainPresenter : public PelmoLib::Presenters::PresenterBase {
  public:
    static constexpr int kTargetFrameRate = 30;
    static constexpr double kSceneInitializeDelaySeconds = 0.5;

    platform::Ref<TopMenuScenePresenter> topMenuScenePresenter;
    platform::Ref<HazardMapScreenPresenter> hazardMapScenePresenter;
    platform::Ref<InitWindow> initWindow;

    void Inject(platform::Container& container);

    void InvisibleAll();
    // Starts the scene initialisation and returns at once.
    void SceneInitialize();
    bool IsSceneInitialized() const { return isSceneInitialized_; }
    // Null until the start-up has created it.
    SceneTransitionService* SceneTransSvs() const { return sceneTransSvs_.get(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void Initializing() override;

  private:
    platform::Task<> StartUp();
    platform::Task<> SceneInitializing();
    platform::Task<> InitializeHazardLayerDB();

    std::shared_ptr<AppServiceRepository> appSvsRepo;
    std::shared_ptr<DevicesServiceRepository> deviceSvsRepo;
    std::shared_ptr<HazardLayerRepository> hzLyrRepo;
    std::shared_ptr<AppPlatformContext> platform_;
    std::unique_ptr<PelmoLib::States::StateMachine<AppMainPresenter>> sceneStateMachine;
    std::unique_ptr<SceneTransitionService> sceneTransSvs_;
    bool isSceneInitialized_ = false;
};

}  // namespace QUVO_Base

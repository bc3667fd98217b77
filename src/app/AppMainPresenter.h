/*
 * Joins the engine's callbacks to the states of the application. The engine side wakes, updates
 * and quits the object; the state machine works on it as a SceneStateOwner, the interface that
 * gives the windows, starts the scene's set-up and tells when it is done. Inject has to come
 * first, since the start-up uses what it resolves.
 */
#pragma once

#include <memory>

#include "shell/AppPlatformContext.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "app/TopMenuScenePresenter.h"
#include "ar_view/DevicesServiceRepository.h"
#include "hazard_data/HazardLayerRepository.h"
#include "platform/core/Container.h"
#include "platform/core/Task.h"
#include "platform/engine/Ref.h"
#include "shell/InitWindow.h"
#include "shell/PresenterBase.h"
#include "shell/ScenePresenter.h"
#include "shell/SceneStateOwner.h"
#include "shell/SceneTransitionService.h"
#include "shell/StateMachine.h"

namespace QUVO_Base {

// The application object: one per scene. When it wakes it hides every window, awaits the localisation, then
// initialises the services and enters the Init state; it updates the state machine every frame and releases the
// hazard databases on quit.
class AppMainPresenter : public PelmoLib::Presenters::PresenterBase, public SceneStateOwner {
  public:
    // At this rate a frame lasts about 33 ms, so the delay of 0.5 s below covers some 15 frames.
    static constexpr int kTargetFrameRate = 30;
    static constexpr double kSceneInitializeDelaySeconds = 0.5;

    // Set all three before the object wakes: hiding the windows uses each of them at once.
    platform::Ref<TopMenuScenePresenter> topMenuScenePresenter;
    platform::Ref<HazardMapScenePresenter> hazardMapScenePresenter;
    platform::Ref<InitWindow> initWindow;

    void Inject(platform::Container& container);

    platform::Ref<InitWindow> StartWindow() const override { return initWindow; }
    PelmoLib::Presenters::ScenePresenter& TopMenuScreen() const override { return *topMenuScenePresenter; }
    PelmoLib::Presenters::ScenePresenter& HazardMapScreen() const override { return *hazardMapScenePresenter; }
    void InvisibleAll() override;
    void SceneInitialize() override;
    bool IsSceneInitialized() const override { return isSceneInitialized_; }
    // Null until Initializing has made the service. The presenter keeps the ownership.
    SceneTransitionService* SceneTransSvs() const override { return sceneTransSvs_.get(); }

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
    // Declared before the transition service, which is built on it, so that the service is
    // destroyed first.
    std::unique_ptr<PelmoLib::States::StateMachine<SceneStateOwner>> sceneStateMachine;
    std::unique_ptr<SceneTransitionService> sceneTransSvs_;
    bool isSceneInitialized_ = false;
};

}  // namespace QUVO_Base

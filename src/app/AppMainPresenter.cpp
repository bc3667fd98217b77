/*
 * Starts the application in two stages and then drives its states. Awake hides the windows, waits
 * for the texts and has the services and the state machine set up; SceneInitialize later installs
 * the hazard database, loads the sprites and prepares the two screens. Both stages run as detached
 * tasks that can span several frames, while Update ticks the state machine once it exists.
 */
#include "app/AppMainPresenter.h"

#include "hazard_data/MainDatabaseInstaller.h"
#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/Delays.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/services/SpriteAsset.h"
#include "shell/LogService.h"

namespace QUVO_Base {

using PelmoLib::LogService;
using PelmoLib::Localize::LocalizeResourceRepository;

void AppMainPresenter::Inject(platform::Container& container) {
    appSvsRepo = container.Resolve<AppServiceRepository>();
    deviceSvsRepo = container.Resolve<DevicesServiceRepository>();
    hzLyrRepo = container.Resolve<HazardLayerRepository>();
    platform_ = container.Resolve<AppPlatformContext>();
}

void AppMainPresenter::Awake() { StartUp().Forget(); }

platform::Task<> AppMainPresenter::StartUp() {
    // Done before the first await, so that no window shows while the texts load.
    InvisibleAll();
    co_await LocalizeResourceRepository::Instance().Initialize();
    Initialize();
}

void AppMainPresenter::Initializing() {
    PresenterBase::Initializing();
    engine().SetTargetFrameRate(kTargetFrameRate);
    LogService::isDebugMode = true;
    // A failure is logged and does not leave this method: if a repository throws, no state machine
    // is made, and Update then does nothing.
    try {
        appSvsRepo->Initialize();
        deviceSvsRepo->Initialize();
        sceneStateMachine = std::make_unique<PelmoLib::States::StateMachine<SceneStateOwner>>(*this);
        sceneTransSvs_ = std::make_unique<SceneTransitionService>(*sceneStateMachine);
        sceneTransSvs_->Initialize();
    } catch (const std::exception& e) {
        LogService::LogErrorFormat("Error:AppMain Initialize:{0}", {e.what()});
    }
}

void AppMainPresenter::InvisibleAll() {
    topMenuScenePresenter->SetVisibility(false);
    hazardMapScenePresenter->SetVisibility(false);
    initWindow->SetVisibility(false);
}

void AppMainPresenter::SceneInitialize() { SceneInitializing().Forget(); }

platform::Task<> AppMainPresenter::SceneInitializing() {
    // The flag is set at the very end, so call this once and wait for IsSceneInitialized.
    if (isSceneInitialized_) {
        co_return;
    }
    co_await platform::Delay(kSceneInitializeDelaySeconds);
    // A failed install still returns normally and the screens are prepared all the same; a
    // cancelled one throws out of here and leaves the flag false.
    co_await InitializeHazardLayerDB();
    co_await LocalizeResourceRepository::Instance().LoadResources<platform::SpriteAsset>(
        platform_->systemInfo->Language());
    co_await hazardMapScenePresenter->CreateMenuBoxBar();
    hazardMapScenePresenter->Initialize();
    topMenuScenePresenter->Initialize();
    isSceneInitialized_ = true;
}

platform::Task<> AppMainPresenter::InitializeHazardLayerDB() {
    try {
        // A local of the coroutine, so it lives across the await that uses it.
        DatabaseDecompressier::Context context{*platform_->web, platform_->persistentDataPath};
        co_await MainDatabaseInstaller::InstallAndOpen(context, platform_->packagedAssetsPath, *hzLyrRepo);
    } catch (const platform::OperationCanceledException&) {
        // Stopped because the app quits while it installs: nothing failed, and what would show the alert is going.
        throw;
    } catch (const std::exception& e) {
        const auto& strings = LocalizeResourceRepository::Instance();
        platform_->dialogs->ShowDialog(strings.GetString("Title_Err"), strings.GetString("Msg_Err_Create_MainDB"),
                                       strings.GetString("Btn_Ok"));
        LogService::LogError(std::string("InitializeHazardLayerDB:") + e.what());
    }
}

void AppMainPresenter::Update() {
    if (sceneStateMachine) {
        sceneStateMachine->Update();
    }
}

void AppMainPresenter::OnApplicationQuit() {
    // Quitting may come while the texts still load, so Dispose can reach repositories that
    // Initializing has not yet initialised.
    appSvsRepo->Dispose();
    hzLyrRepo->Dispose();
}

}  // namespace QUVO_Base

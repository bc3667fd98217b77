#pragma once

#include <memory>
#include <string>

#include "ar_view/DevicesServiceRepository.h"
#include "base_map/TileMapCacheDownloadPresenter.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerRepository.h"
#include "hazard_data/HazardLayerType.h"
#include "hazard_data/SelectFloodLayerPresenter.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "hazard_map_screen/UrlSchemeService.h"
#include "hazard_map_screen/WindowSplitController.h"
#include "layer_presentation/HazardLayerPresenter.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Container.h"
#include "platform/core/Task.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Ref.h"
#include "platform/services/IPermissions.h"
#include "platform/services/LocationInfo.h"
#include "shell/AppPlatformContext.h"
#include "shell/ScenePresenter.h"
#include "shell/SceneStatusRepository.h"
#include "shell/TileMapType.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// The hazard map screen's presenter. It draws nothing itself: it binds the map window, the camera window and the
// overlay (all three reached through the split controller) to the shared view status, the device, the hazard layer
// presenter and the screen's side actions. Its secondary presenters live on its own scene object: the hazard layer
// presenter, the tile cache download presenter and the flood layer selection presenter, created when it initialises.
// Deleting the stored map asks first on every platform: it is what residents need offline.
class HazardMapScenePresenter : public PelmoLib::Presenters::ScenePresenter,
                                public PelmoLib::Localize::ILocalizeObserver {
  public:
    // How long after a start the menu bar takes the stored status.
    static constexpr double kStartSceneMenuBoxBarDelay = 0.05;

    // Set in the scene.
    platform::Ref<WindowSplitController> windowSplitCtrl;

    // The device, application and platform services, the hazard layer repository and the runtime permissions; the
    // container itself stays for creating the secondary presenters at initialisation.
    void Inject(platform::Container& container);

    // Builds the overlay's menu bars at the split controller's bar height; runs once, before Initialize().
    platform::Task<> CreateMenuBoxBar();

    using ScenePresenter::StartScene;
    // A screen whose initialisation failed does not start: an alert says so and its answer asks to leave.
    void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) override;
    void EndScene() override;
    // Hides every window of the screen whatever the value; the screen shows again when it starts.
    void SetVisibility(bool visibility) override;

    // Puts the menu bar into the state of the stored status (0.05 s after each start).
    void SetStartSceneMenuBoxBar();

    // Null until the screen is initialised.
    HazardLayerPresenter* hzLyrPresenter() const { return hzLyrPresenter_.Get(); }
    TileMapCacheDownloadPresenter* tileMapCacheDownloadPresenter() const {
        return tileMapCacheDownloadPresenter_.Get();
    }
    SelectFloodLayerPresenter* selectFloodLayerPresenter() const { return selectFloodLayerPresenter_.Get(); }
    UrlSchemeService* urlSchemeSvs() const { return urlSchemeSvs_.get(); }
    // Degrees the user's drags in the camera view add to the device's pitch (x) and yaw (y).
    platform::Vector3 manualRotation() const { return manualRotation_; }

    // After a language switch the menu bars load their pictures again and the base map takes its credit in the new
    // language.
    void UpdateObserver() override;

  protected:
    void Awake() override;
    // Runs steps that may fail as an operation of its own: a failure is logged, skips the rest and is reported as
    // unhandled, while Initialize() returns normally.
    void Initializing() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    // The views keep their observers by reference: the layer presenter's containers leave them first.
    void OnDestroy() override;

  private:
    platform::Task<> InitializeScreen();
    void CreateHazardLayerPresenter();
    void RegisterHazardLayerContainers();
    void CreateSideActionPresenters();
    void CreateUrlSchemeService();

    ARWindow& arWindow() const { return *windowSplitCtrl->arWindow; }
    MapWindow& mapWindow() const { return *windowSplitCtrl->mapWindow; }
    OverARMapUIWindow& overlay() const { return *windowSplitCtrl->overlayARMapUIWindow; }
    platform::RuntimePlatform Platform() const;

    void SubscribeStatus();
    void DispatchEvents(bool attach);
    // The handler of the positioning switch.
    void OnPositioningSwitched(bool isOn);
    bool StartPositioning();
    void ShowGpsUnavailableDialog();
    void ShowInitFailedDialog();
    platform::Task<> ReloadMenuPictures();
    void UpdateGyro();
    void UpdateSelectedIconInfo();
    platform::Rect GetLayerRect();
    void UpdateLayerArea();
    void UpdateLayerAreaUnlessOperated();
    void SaveStatus();

    // The wiring table's handlers.
    void OnAddCameraRotation(platform::Vector2 add);
    void OnMapLocationChanged(platform::Vector2 location);
    void OnMapZoomChanged(float zoom);
    void OnMapOperationChanged(bool isOpe);
    void OnResetLocation();
    void OnGotoLocation(platform::Vector2 location);
    void OnGotoTopMenu();
    void OnChangeTileMapType(TileMapType type);
    void OnChangeWindowSplit(WindowSplitType type);
    void OnChangeGpsEnable(bool value);
    void OnDeleteCacheMap();
    void OnLaunchApp(const std::string& urlSchemeName);
    void OnChangeAllHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids);
    void OnChangeAreaHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids);
    void OnChangeIconHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids);
    void OnAddHazardLayer(HazardLayerId id);
    void OnRemoveHazardLayer(HazardLayerId id);
    void OnStartCacheMap();
    void OnIconNameSelected();
    void OnLayerCategoryChanged(HazardCategoryId categoryId);
    void OnHazardLayerTypeChanged(HazardLayerType type);
    void OnHazardLayerUpdated();
    void OnGpsLocationUpdated(const platform::LocationInfo& location);
    // Clears the facility panel and shows the indicator before a change of layers.
    void BeginLayerChange();

    platform::Container* container = nullptr;
    std::shared_ptr<DevicesServiceRepository> devicesSvsRepo;
    std::shared_ptr<AppServiceRepository> appSvsRepo;
    std::shared_ptr<AppPlatformContext> platform_;
    std::shared_ptr<platform::IPermissions> permissions_;

    DeviceLocationService* localtionSvs = nullptr;
    SceneStatusRepository* sceneStatusRepo = nullptr;
    std::unique_ptr<UrlSchemeService> urlSchemeSvs_;
    platform::Ref<HazardLayerPresenter> hzLyrPresenter_;
    std::shared_ptr<HazardLayerContainerPresenter> mapContainerPresenter_;
    std::shared_ptr<HazardLayerContainerPresenter> arContainerPresenter_;
    platform::Ref<TileMapCacheDownloadPresenter> tileMapCacheDownloadPresenter_;
    platform::Ref<SelectFloodLayerPresenter> selectFloodLayerPresenter_;
    platform::Vector3 manualRotation_;
    // Every step of the initialisation ran.
    bool isScreenInitialized_ = false;
    // The status subscriptions of the started screen.
    platform::CompositeDisposable rxSubscDisp;
    // The wiring table's subscriptions while attached.
    platform::CompositeDisposable dispatchedEvents_;
};

}  // namespace QUVO_Base

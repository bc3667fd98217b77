#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/AppPlatformContext.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "app/HazardMapDeviceBinding.h"
#include "app/MapLayerBinding.h"
#include "ar_view/ARWindow.h"
#include "hazard_map_screen/HazardZoneWarningBanner.h"
#include "hazard_map_screen/MenuBoxBarController.h"
#include "localisation/ILocalizeObserver.h"
#include "localisation/LocalizeText.h"
#include "base_map/MapWindow.h"
#include "base_map/TileMapCacheDownloadPresenter.h"
#include "base_map/TileMapCacheDownloadView.h"
#include "hazard_data/SelectFloodLayerPresenter.h"
#include "hazard_data/SelectFloodLayerView.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Container.h"
#include "platform/core/Task.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "shell/ScenePresenter.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The hazard map screen until the screen's own presenter with its overlay lands: it shows the map window, the camera
// window or both (the camera view above the map) by the run's split mode, under a title bar with the chosen menu
// entry and the shared location and zoom. While the screen is started the map and the scene status follow each
// other, so the map starts where the status says and a moved or zoomed map is what the status saves: when the screen
// ends, when the application pauses and when it quits. The camera view stands at the shared location and turns
// with the device's orientation plus the user's drags, which a new location resets. The menu bar of the chosen
// top-menu entry shows at the bottom; its presses are logged until the overlay carries them out.
class HazardMapScreenPresenter : public PelmoLib::Presenters::ScenePresenter, public PelmoLib::Localize::ILocalizeObserver {
  public:
    platform::Ref<PelmoLib::Views::WindowBase> hazardMapWindow;
    platform::Ref<MapWindow> mapWindow;
    platform::Ref<ARWindow> arWindow;
    // Shows the hazard layers on the map while the screen is started.
    platform::Ref<MapLayerBinding> mapLayerBinding;
    // Shows the chosen entry's title.
    platform::Ref<PelmoLib::Localize::LocalizeText> titleText;
    platform::Ref<platform::Text> statusText;
    // The offline map download panel and its presenter, set up when the screen initialises.
    platform::Ref<TileMapCacheDownloadView> tileMapCacheDownloadView;
    platform::Ref<TileMapCacheDownloadPresenter> tileMapCacheDownloadPresenter;
    // The flood layer screen and its presenter; a layer it makes ready becomes the only one shown.
    platform::Ref<SelectFloodLayerView> selectFloodLayerView;
    platform::Ref<SelectFloodLayerPresenter> selectFloodLayerPresenter;
    // The string key of each top-menu entry's title, by menu number.
    std::vector<std::string> menuTitleKeys;
    // Where the menu bars are built: one per top-menu entry, by menu number.
    platform::Ref<platform::Transform> menuBarParent;
    std::vector<platform::Ref<MenuBoxBarController>> menuBoxBars;
    // Warns of the zones a position fix enters.
    platform::Ref<HazardZoneWarningBanner> zoneWarningBanner;

    void Inject(platform::Container& container);

    // Builds the menu bars of the deployment's menu file, one after another.
    platform::Task<> CreateMenuBoxBar();
    // Shows the bar of the stored menu number in the state the stored status gives.
    void SetStartSceneMenuBoxBar();

    // After a language switch the menu pictures load again and the base map takes its credit in the new language.
    void UpdateObserver() override;

    using ScenePresenter::StartScene;
    void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) override;
    void EndScene() override;
    void SetVisibility(bool visibility) override;

    // "lon, lat / zoom" of the shared status.
    static std::string StatusLine(SceneStatusRepository& status);

  protected:
    void Awake() override;
    void Initializing() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { SaveStatus(); }

  private:
    // The map's reports first, so a location or zoom the map corrects (clamps) on arrival flows back at once.
    void BindMap(SceneStatusRepository& status);
    void BindZoneWarning();
    void ShowTileMapType(TileMapType mapType);
    // The windows' visibility and camera rectangles for the split mode; None hides both.
    void ChangeSplitType(WindowSplitType splitType);
    void UpdateGyro();
    void SaveStatus();
    platform::Task<> SetStartSceneMenuBoxBarLater(platform::CancellationToken token);
    platform::Task<> ReloadMenuPictures();
    void ShowMenuBar(int menuNum);
    MenuBoxBarController* CurrentMenuBar() const;
    static void OnMenuBoxItemSelected(const MenuBoxItemState& state);

    void InitializeTileMapCache();
    void InitializeFloodLayerSelection();

    std::shared_ptr<AppServiceRepository> appSvsRepo;
    std::shared_ptr<AppPlatformContext> platform_;
    platform::CompositeDisposable mapBindings_;
    // Degrees added to the device's Euler angles by the user's drags.
    platform::Vector3 manualRotation_;
    std::shared_ptr<DevicesServiceRepository> devices_;
    std::unique_ptr<HazardMapDeviceBinding> deviceBinding_;
    platform::CompositeDisposable menuBindings_;
    platform::CompositeDisposable floodLayerBindings_;
};

}  // namespace QUVO_Base

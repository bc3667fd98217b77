/*
 * Runs the hazard map screen by keeping the map window, the camera window and the scene status in
 * step. Inject must come before Initializing, because the device binding it makes is used there
 * without a check. StartScene shows the windows, subscribes them to the status and starts the
 * device; from then on a pan or zoom changes the status, and the status subscriptions move the
 * windows. EndScene drops those subscriptions, ends the device's part and saves the status. The
 * per-frame work and the device's pause handling run only while the scene is started.
 */
#include "app/HazardMapScreenPresenter.h"

#include <fstream>
#include <iterator>

#include "app/MenuBarSceneBuilder.h"
#include "base_map/TileMapDefine.h"
#include "hazard_map_screen/MenuBoxBarDefinitions.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/PathUtility.h"
#include "shell/LogService.h"

namespace QUVO_Base {

using PelmoLib::Localize::LocalizeResourceRepository;

void HazardMapScreenPresenter::Inject(platform::Container& container) {
    appSvsRepo = container.Resolve<AppServiceRepository>();
    const auto platform = container.Resolve<AppPlatformContext>();
    platform_ = platform;
    devices_ = container.Resolve<DevicesServiceRepository>();
    deviceBinding_ = std::make_unique<HazardMapDeviceBinding>(devices_, platform->dialogs, platform->systemInfo);
}

// The base class goes first, then the device binding, then the download and flood layer panels.
// Both panels are optional: their helpers skip the setup when the presenter is missing.
void HazardMapScreenPresenter::Initializing() {
    ScenePresenter::Initializing();
    deviceBinding_->Initialize();
    InitializeTileMapCache();
    InitializeFloodLayerSelection();
}

namespace {

// How long after the start the bar takes the stored state.
constexpr double kStartMenuDelaySeconds = 0.05;

}  // namespace

// Bars are appended in file order, so a bar's index in menuBoxBars is its menu number as long as
// the list starts empty. An unreadable file is logged and then parsed as empty text; it does not
// end the build at that point.
platform::Task<> HazardMapScreenPresenter::CreateMenuBoxBar() {
    const std::string path = platform::JoinPath(platform_->packagedAssetsPath, MenuBoxBarDefinitions::kFileName);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        platform::EngineLog::Error(std::string(MenuBoxBarDefinitions::kFileName) + ": cannot be read at " + path);
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto bars = MenuBoxBarDefinitions::Read(text, menuTitleKeys.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto& bar = MenuBarSceneBuilder::Build(sceneObject().scene(), *menuBarParent, static_cast<int>(i));
        bar.menuBoxSettins = std::move(bars[i].menuBoxSettins);
        bar.menuBoxSpriteContainers = std::move(bars[i].menuBoxSpriteContainers);
        menuBoxBars.emplace_back(&bar);
        co_await bar.CreateMenuBoxs(MenuBarSceneBuilder::kBarHeight);
        MenuBarSceneBuilder::FinishBoxes(bar);
        // A finished bar stays hidden until ShowMenuBar picks it.
        bar.sceneObject().SetActive(false);
    }
}

// Shows the stored entry's bar, then pushes the stored map type and GPS switch into its items. A
// menu number without a bar leaves nothing to set, so it returns early.
void HazardMapScreenPresenter::SetStartSceneMenuBoxBar() {
    SceneStatusRepository& status = *appSvsRepo->SceneStatusRepo();
    ShowMenuBar(status.hazardMenuNum);
    auto* bar = CurrentMenuBar();
    if (bar == nullptr) {
        return;
    }
    if (status.hazardMenuNum == 0) {
        bar->ChangeMenuBoxItemIndex({true, MenuBoxBarDefinitions::kFirstBarGroupBox, 2});
    }
    bar->ChangeMenuBoxItemIndex({true, MenuBoxBarDefinitions::kLayerGroupBox, 0});
    bar->ChangeMenuBoxItemState({true, MenuItemCode::ChangeMap, TileMapDefine::TypeName(status.tileMapType)});
    bar->ChangeMenuBoxItemState({status.isGpsOn().Value(), MenuItemCode::Gps, ""});
}

void HazardMapScreenPresenter::Awake() {
    ScenePresenter::Awake();
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

void HazardMapScreenPresenter::OnDestroy() {
    // The service was handed this object's plain pointer, so it has to be taken back before the
    // object goes away.
    PelmoLib::Localize::LocalizeService::RemoveObserver(this);
    ScenePresenter::OnDestroy();
}

void HazardMapScreenPresenter::UpdateObserver() {
    ReloadMenuPictures().Forget();
    // The cached map info is dropped before ShowTileMapType, so the map is not set up again from
    // the old language's entries. While the screen is not started clearing is enough, because
    // StartScene sets the map up itself.
    TileMapDefine::ClearMapInfo();
    if (IsSceneStarted()) {
        ShowTileMapType(appSvsRepo->SceneStatusRepo()->tileMapType);
    }
}

platform::Task<> HazardMapScreenPresenter::ReloadMenuPictures() {
    // Iterates over a copy: each co_await may suspend, and a bar added to menuBoxBars meanwhile
    // would invalidate the loop's iterators. The check on each reference happens when its turn
    // comes, after the earlier waits.
    for (const auto& bar : std::vector(menuBoxBars)) {
        if (bar) {
            co_await bar->ReloadSprites();
        }
    }
}

platform::Task<> HazardMapScreenPresenter::SetStartSceneMenuBoxBarLater(platform::CancellationToken token) {
    co_await platform::Delay(kStartMenuDelaySeconds, token);
    SetStartSceneMenuBoxBar();
}

// A number outside the list matches no index and so hides every bar, for instance 7 with four
// bars, or -1.
void HazardMapScreenPresenter::ShowMenuBar(int menuNum) {
    for (std::size_t i = 0; i < menuBoxBars.size(); ++i) {
        if (menuBoxBars[i]) {
            menuBoxBars[i]->sceneObject().SetActive(static_cast<int>(i) == menuNum);
        }
    }
}

// Gives null for a number without a bar. A negative number needs no check of its own: -1 becomes
// the largest size_t and fails the bound test.
MenuBoxBarController* HazardMapScreenPresenter::CurrentMenuBar() const {
    const auto menu = static_cast<std::size_t>(appSvsRepo->SceneStatusRepo()->hazardMenuNum);
    return menu < menuBoxBars.size() ? menuBoxBars[menu].Get() : nullptr;
}

// Until the overlay carries the codes out, a press is the line the overlay writes before it acts.
void HazardMapScreenPresenter::OnMenuBoxItemSelected(const MenuBoxItemState& state) {
    platform::EngineLog::Info("Select MenuBox:" + MenuItemCodeName(state.itemCode) + ":" + state.customCode + ":" +
                              (state.isToggleOn ? "True" : "False"));
}

void HazardMapScreenPresenter::InitializeTileMapCache() {
    TileMapCacheService* cache = appSvsRepo->TileMapCacheSvs();
    SceneStatusRepository* status = appSvsRepo->SceneStatusRepo();
    if (cache == nullptr || status == nullptr) {
        return;
    }
    mapWindow->SetChacheTargetTileMapInfo(TileMapType::Chiriin, cache->targetTileMapMdl());
    if (TileMapCacheDownloadPresenter* presenter = tileMapCacheDownloadPresenter.Get()) {
        // The presenter gets its services and its view before Initialize runs.
        presenter->Inject(*cache, *status, platform_ ? platform_->dialogs : nullptr);
        presenter->SetTileMapCacheDownloadView(tileMapCacheDownloadView.Get());
        presenter->Initialize();
    }
}

void HazardMapScreenPresenter::InitializeFloodLayerSelection() {
    SelectFloodLayerPresenter* presenter = selectFloodLayerPresenter.Get();
    SelectFloodLayerView* view = selectFloodLayerView.Get();
    if (presenter == nullptr || view == nullptr) {
        return;
    }
    presenter->SetSelectFloodLayerView(view);
    presenter->Initialize();
    // Kept apart from mapBindings_, which EndScene clears: this subscription is made during
    // initialisation, not in StartScene, so it has to last from one start to the next.
    floodLayerBindings_.Add(view->OnChangHazardLayer.SubscribeScoped([this](HazardLayerId layerId) {
        if (MapLayerBinding* layers = mapLayerBinding.Get()) {
            layers->ShowOnly(layerId);
        }
    }));
}

void HazardMapScreenPresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation,
                                          bool canOperation) {
    ScenePresenter::StartScene(position, rotation, canOperation);
    SceneStatusRepository& status = *appSvsRepo->SceneStatusRepo();
    const auto menu = static_cast<std::size_t>(status.hazardMenuNum);
    // A menu number past the titles gives an empty key instead of reading out of range, for
    // instance 5 with four titles.
    titleText->resourceName = menu < menuTitleKeys.size() ? menuTitleKeys[menu] : "";
    SetVisibility(true);
    ShowTileMapType(status.tileMapType);
    BindMap(status);
    if (mapLayerBinding) {
        mapLayerBinding->StartScene(status);
    }
    deviceBinding_->StartScene(status);
    BindZoneWarning();
    ShowMenuBar(status.hazardMenuNum);
    if (auto* bar = CurrentMenuBar()) {
        menuBindings_.Add(bar->OnMenuBoxItemSelected.SubscribeScoped(&OnMenuBoxItemSelected));
    }
    // ShowMenuBar has already made the bar visible; only its item states wait for the delay.
    StartRoutine([this](platform::CancellationToken token) { return SetStartSceneMenuBoxBarLater(token); });
}

void HazardMapScreenPresenter::EndScene() {
    ScenePresenter::EndScene();
    if (mapLayerBinding) {
        mapLayerBinding->EndScene();
    }
    // From here the windows' reports no longer reach the status. The zone check stops as well,
    // since BindZoneWarning adds to the same set.
    mapBindings_.Clear();
    // Leaving the screen closes the download panel, which cancels a running download.
    if (TileMapCacheDownloadView* panel = tileMapCacheDownloadView.Get()) {
        panel->SetVisibility(false);
    }
    deviceBinding_->EndScene();
    // Dropped before the bars are reset, so a selection raised by ResetMenu would not be logged as
    // a press.
    menuBindings_.Clear();
    for (const auto& bar : menuBoxBars) {
        if (bar) {
            bar->ResetMenu();
        }
    }
    SaveStatus();
    SetVisibility(false);
}

// Hiding passes None, which hides both windows whatever split the status holds. The null checks
// let this run before Inject has supplied the repository.
void HazardMapScreenPresenter::SetVisibility(bool visibility) {
    hazardMapWindow->SetVisibility(visibility);
    const SceneStatusRepository* status = appSvsRepo ? appSvsRepo->SceneStatusRepo() : nullptr;
    ChangeSplitType(visibility && status != nullptr ? status->winSplitType : WindowSplitType::None);
}

// In the split the camera view takes the upper half and the map the lower one.
void HazardMapScreenPresenter::ChangeSplitType(WindowSplitType splitType) {
    const bool showAr = arWindow && (splitType == WindowSplitType::Full_AR || splitType == WindowSplitType::Split_AR_Map);
    const bool showMap = splitType == WindowSplitType::Full_Map || splitType == WindowSplitType::Split_AR_Map;
    const bool split = splitType == WindowSplitType::Split_AR_Map;
    // Rectangles are fractions of the screen counted from the bottom left, so y 0 with height 0.5
    // is the lower half. The full rectangle is written back outside the split, or a window would
    // keep its half after a mode change.
    mapWindow->windowCamera->rect = split ? platform::Rect(0.0f, 0.0f, 1.0f, 0.5f) : platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    mapWindow->SetVisibility(showMap);
    if (arWindow) {
        const platform::Rect arRect = split ? platform::Rect(0.0f, 0.5f, 1.0f, 0.5f) : platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
        arWindow->windowCamera->rect = arRect;
        arWindow->SetControlCameraRect(arRect);
        arWindow->SetVisibility(showAr);
    }
}

// A pan travels from the map into the status, and the status subscription below then sets the
// location on both windows. Changes from elsewhere, such as a position fix, enter at the status
// and take the same second step. The lambdas hold the status by reference, so it must live until
// mapBindings_ is cleared.
void HazardMapScreenPresenter::BindMap(SceneStatusRepository& status) {
    mapBindings_.Add(mapWindow->OnLocationChanged.SubscribeScoped(
        [&status](platform::Vector2 location) { status.CurrentLocation().SetValue(location); }));
    mapBindings_.Add(
        mapWindow->OnZoomChanged.SubscribeScoped([&status](float zoom) { status.mapZoom().SetValue(zoom); }));
    if (arWindow) {
        // A drag adds to the x and y angles only; the roll stays the device's own.
        mapBindings_.Add(arWindow->OnAddCameraRotation.SubscribeScoped(
            [this](platform::Vector2 add) { manualRotation_ += platform::Vector3(add.x, add.y, 0.0f); }));
    }
    mapBindings_.Add(status.CurrentLocation().Subscribe([this, &status](platform::Vector2 location) {
        manualRotation_ = platform::Vector3::zero();
        mapWindow->SetLocation(location);
        if (arWindow) {
            arWindow->SetLocation(location);
        }
        statusText->text = StatusLine(status);
    }));
    mapBindings_.Add(status.mapZoom().Subscribe([this, &status](float zoom) {
        mapWindow->SetZoom(zoom);
        statusText->text = StatusLine(status);
    }));
}

void HazardMapScreenPresenter::BindZoneWarning() {
    if (!zoneWarningBanner || !mapLayerBinding) {
        return;
    }
    // Longitude goes in as x and latitude as y. The areas are fetched on each fix, so the check
    // uses the layers as they are at that moment.
    mapBindings_.Add(
        devices_->LocationSvs()->OnLocationUpdated.SubscribeScoped([this](const platform::LocationInfo& fix) {
            zoneWarningBanner->CheckFix({fix.longitude, fix.latitude}, mapLayerBinding->hzLyrPresenter().areaMdls());
        }));
}

// A base map that cannot be set up (string tables missing) leaves the map empty; the screen still works.
void HazardMapScreenPresenter::ShowTileMapType(TileMapType mapType) {
    try {
        mapWindow->ChangeTileMapType(mapType);
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError(std::string("HazardMapScreenPresenter:ChangeTileMapType:") + e.what());
    }
}

// Five decimals for the position and at most one for the zoom: 139.5, 35.25 and 12.5 give
// "139.50000, 35.25000 / 12.5", while a zoom of 12 ends in "/ 12".
std::string HazardMapScreenPresenter::StatusLine(SceneStatusRepository& status) {
    const platform::Vector2 location = status.CurrentLocation().Value();
    return platform::CompositeFormat("{0:0.00000}, {1:0.00000} / {2:0.#}",
                                     {location.x, location.y, status.mapZoom().Value()});
}

void HazardMapScreenPresenter::Update() {
    if (IsSceneStarted()) {
        UpdateGyro();
    }
}

void HazardMapScreenPresenter::UpdateGyro() {
    // Read even without a camera window, because the call also keeps the orientation's smoothing
    // going.
    const platform::Quaternion device = deviceBinding_->Update();
    if (arWindow) {
        // The drags are added angle by angle, not composed as rotations: a device heading of 90
        // with a dragged 10 gives 100.
        arWindow->UpdateGyro(platform::Quaternion::Euler(device.eulerAngles() + manualRotation_));
    }
}

// The device is told only while the scene is started, but a pause saves the status in either case.
void HazardMapScreenPresenter::OnApplicationPause(bool paused) {
    if (IsSceneStarted()) {
        deviceBinding_->OnApplicationPause(paused);
    }
    if (paused) {
        SaveStatus();
    }
}

// Does nothing when the repository or the status is absent, so a pause or quit before Inject is
// harmless.
void HazardMapScreenPresenter::SaveStatus() {
    if (auto* status = appSvsRepo ? appSvsRepo->SceneStatusRepo() : nullptr) {
        status->SavePersistentStatus();
    }
}

}  // namespace QUVO_Base

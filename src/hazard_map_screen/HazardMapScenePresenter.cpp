/*
 * Connects the hazard map screen's parts through one shared scene status. Events from the map, the
 * menus and positioning change the status, and its subscriptions pass location, zoom and the
 * positioning switch on to the windows and the location service. Inject must come before
 * Initializing, which builds the presenters; StartScene then subscribes and attaches the events,
 * and EndScene saves the status and detaches them. Layer queries are started without waiting, and
 * OnHazardLayerUpdated ends the loading state they began.
 */
#include "hazard_map_screen/HazardMapScenePresenter.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "base_map/TileMapDefine.h"
#include "layer_presentation/CoordinateUtils.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFields.h"
#include "platform/engine/SceneObject.h"
#include "shell/LogService.h"

namespace QUVO_Base {
namespace {

using PelmoLib::Localize::LocalizeResourceRepository;

// Turns a missing service or view into an exception that names it, where a plain dereference would
// be undefined.
template <class T>
T& Checked(T* object, const char* what) {
    if (object == nullptr) {
        throw platform::NullReferenceException(what);
    }
    return *object;
}

std::string GetString(const char* key) { return LocalizeResourceRepository::Instance().GetString(key); }

}  // namespace

void HazardMapScenePresenter::Inject(platform::Container& container) {
    // Kept beyond this call because InitializeScreen injects the presenters it creates from it.
    this->container = &container;
    devicesSvsRepo = container.Resolve<DevicesServiceRepository>();
    appSvsRepo = container.Resolve<AppServiceRepository>();
    platform_ = container.Resolve<AppPlatformContext>();
    permissions_ = container.Resolve<platform::IPermissions>();
}

void HazardMapScenePresenter::Awake() {
    ScenePresenter::Awake();
    // The service is given this object's address, so OnDestroy has to take it out again.
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

// The map info is cleared before the map is given its own type again, so that call does not start
// from the old entries. The status is read only in a started scene, since StartScene is what
// assigns it.
void HazardMapScenePresenter::UpdateObserver() {
    ReloadMenuPictures().Forget();
    TileMapDefine::ClearMapInfo();
    if (IsSceneStarted()) {
        mapWindow().ChangeTileMapType(sceneStatusRepo->tileMapType);
    }
}

platform::Task<> HazardMapScenePresenter::ReloadMenuPictures() {
    const platform::Ref<HazardMapScenePresenter> self(this);
    // The loop runs over a copy, as the overlay's list may change while a reload is awaited. The
    // presenter may go in that time as well, so self is tested again before the next bar.
    for (const auto& bar : std::vector(overlay().overlayUICtrl->menuBoxBarCtrls)) {
        if (bar && self) {
            co_await bar->ReloadSprites();
        }
    }
}

platform::Task<> HazardMapScenePresenter::CreateMenuBoxBar() {
    co_await overlay().CreateMenuBoxBar(windowSplitCtrl->menuBoxBarHeight());
}

void HazardMapScenePresenter::Initializing() {
    ScenePresenter::Initializing();
    InitializeScreen().Forget();
}

// Builds everything the screen needs before a scene can start. If a step throws,
// isScreenInitialized_ is not set, and StartScene then shows an error dialog instead of starting.
platform::Task<> HazardMapScenePresenter::InitializeScreen() {
    try {
        if (container == nullptr) {
            throw platform::InvalidOperationException("HazardMapScenePresenter: initialised before Inject");
        }
        Checked(devicesSvsRepo->GyroSvs(), "GyroSvs").SetEnabled(true);
        Checked(devicesSvsRepo->CompassSvs(), "CompassSvs").SetEnabled(true);
        // The order matters: the containers are registered with the layer presenter, so it has to
        // exist first.
        CreateHazardLayerPresenter();
        RegisterHazardLayerContainers();
        CreateSideActionPresenters();
        rxSubscDisp.Clear();
        CreateUrlSchemeService();
        windowSplitCtrl->ChangeSplitType(WindowSplitType::Full_Map);
        // The split ends at None here; StartScene applies the one kept in the status.
        windowSplitCtrl->ChangeSplitType(WindowSplitType::None);
        overlay().ResetUIStates();
        // The tile cache and its target must exist by now; AppServiceRepository::Initialize
        // creates both.
        mapWindow().SetChacheTargetTileMapInfo(
            TileMapType::Chiriin, Checked(appSvsRepo->TileMapCacheSvs(), "TileMapCacheSvs").targetTileMapMdl());
        // Set last, so that it stands for a complete set-up; StartScene and EndScene both rely on
        // it.
        isScreenInitialized_ = true;
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError(std::string("HazardMapScenePresenter:Init:") + e.what());
        throw;
    }
    co_return;
}

void HazardMapScenePresenter::CreateHazardLayerPresenter() {
    hzLyrPresenter_ = &sceneObject().AddComponent<HazardLayerPresenter>();
    // Injection comes between adding the component and initialising it, so Initialize finds its
    // services in place.
    container->InjectInto(*hzLyrPresenter_);
    hzLyrPresenter_->Initialize();
}

// The map first, the camera view second.
void HazardMapScenePresenter::RegisterHazardLayerContainers() {
    MapWindow& map = mapWindow();
    // Both container presenters are kept as members so that OnDestroy can remove them from the
    // subjects they observe: the map's tile update subject and the camera window itself.
    mapContainerPresenter_ =
        std::make_shared<HazardLayerContainerPresenter>(map.hazardAreaContainer.Get(), map.hazardIconContainer.Get());
    hzLyrPresenter_->AddHazardLayerContainer(mapContainerPresenter_, map.tileMapUpdateSubject());
    ARWindow& ar = arWindow();
    arContainerPresenter_ =
        std::make_shared<HazardLayerContainerPresenter>(ar.hazardAreaContainer.Get(), ar.hazardIconContainer.Get());
    hzLyrPresenter_->AddHazardLayerContainer(arContainerPresenter_, ar);
}

// Both presenters are set up in the same order: services, then the overlay's view, then
// Initialize.
void HazardMapScenePresenter::CreateSideActionPresenters() {
    TileMapCacheService& cache = Checked(appSvsRepo->TileMapCacheSvs(), "TileMapCacheSvs");
    SceneStatusRepository& status = Checked(appSvsRepo->SceneStatusRepo(), "SceneStatusRepo");
    tileMapCacheDownloadPresenter_ = &sceneObject().AddComponent<TileMapCacheDownloadPresenter>();
    tileMapCacheDownloadPresenter_->Inject(cache, status, platform_->dialogs);
    tileMapCacheDownloadPresenter_->SetTileMapCacheDownloadView(overlay().TileMapCacheDownloadView());
    tileMapCacheDownloadPresenter_->Initialize();

    const DeploymentSettings& deployment = platform_->deployment;
    // A user or password left empty in the settings is passed on as absent, not as an empty
    // credential.
    const auto optional = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    selectFloodLayerPresenter_ = &sceneObject().AddComponent<SelectFloodLayerPresenter>();
    selectFloodLayerPresenter_->Inject(
        *container->Resolve<HazardLayerRepository>(), {*platform_->web, platform_->persistentDataPath},
        {deployment.layerServerAddress, optional(deployment.layerServerUser), optional(deployment.layerServerPassword)},
        platform_->dialogs);
    selectFloodLayerPresenter_->SetSelectFloodLayerView(overlay().SelectFloodLayerView());
    selectFloodLayerPresenter_->Initialize();
}

void HazardMapScenePresenter::CreateUrlSchemeService() {
    urlSchemeSvs_ = std::make_unique<UrlSchemeService>(
        platform_->deployment,
        UrlSchemeService::Platform{Platform(), platform_->openUrl, platform_->hasSchemeHandler, platform_->dialogs});
    urlSchemeSvs_->Initialize();
}

// Undoes what Awake and RegisterHazardLayerContainers registered. The container presenters are
// null if set-up failed early, and the windows may already be gone during teardown, so each link
// is tested before it is followed.
void HazardMapScenePresenter::OnDestroy() {
    PelmoLib::Localize::LocalizeService::RemoveObserver(this);
    if (mapContainerPresenter_ != nullptr && windowSplitCtrl && windowSplitCtrl->mapWindow &&
        windowSplitCtrl->mapWindow->tileMapCtrl) {
        mapWindow().tileMapUpdateSubject().RemoveObserver(*mapContainerPresenter_);
    }
    if (arContainerPresenter_ != nullptr && windowSplitCtrl && windowSplitCtrl->arWindow) {
        arWindow().RemoveObserver(*arContainerPresenter_);
    }
    ScenePresenter::OnDestroy();
}

platform::RuntimePlatform HazardMapScenePresenter::Platform() const {
    // Without system information the answer is Other, for which OnPositioningSwitched starts
    // positioning with no permission check.
    return platform_->systemInfo ? platform_->systemInfo->Platform() : platform::RuntimePlatform::Other;
}

// Starts the scene from the status. The status and the location service are assigned before
// SubscribeStatus, whose handlers run at once and use them. The events are attached after it, so
// what the map reports while it takes its first values does not come back into the status.
void HazardMapScenePresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) {
    if (!isScreenInitialized_) {
        ShowInitFailedDialog();
        return;
    }
    ScenePresenter::StartScene(position, rotation, canOperation);
    sceneStatusRepo = &Checked(appSvsRepo->SceneStatusRepo(), "SceneStatusRepo");
    localtionSvs = &Checked(devicesSvsRepo->LocationSvs(), "LocationSvs");
    manualRotation_ = platform::Vector3::zero();
    windowSplitCtrl->ChangeSplitType(sceneStatusRepo->winSplitType);
    windowSplitCtrl->SetFloodDepthAreaMode(false);
    SubscribeStatus();
    DispatchEvents(true);
    // The menu bar is set after a delay; the token lets the wait be cancelled along with the
    // routine.
    StartRoutine([this](platform::CancellationToken token) -> platform::Task<> {
        co_await platform::Delay(kStartSceneMenuBoxBarDelay, token);
        SetStartSceneMenuBoxBar();
    });
}

// Each subscription delivers the current value at once, so each handler runs once here.
void HazardMapScenePresenter::SubscribeStatus() {
    try {
        rxSubscDisp.Add(sceneStatusRepo->CurrentLocation().Subscribe([this](platform::Vector2 location) {
            // A new location, whether from a fix, a drag or a jump, drops the rotation that
            // OnAddCameraRotation has added up.
            manualRotation_ = platform::Vector3::zero();
            mapWindow().SetLocation(location);
            arWindow().SetLocation(location);
        }));
        rxSubscDisp.Add(sceneStatusRepo->mapZoom().Subscribe([this](float zoom) {
            mapWindow().SetZoom(zoom);
            // The map keeps a zoom outside its range within it before its reports are subscribed: the status
            // follows, so that queries and the saved status use the zoom the map shows.
            if (mapWindow().Zoom() != zoom) {
                // This runs the handler once more with the zoom the map already shows; the two
                // then agree and it stops.
                sceneStatusRepo->mapZoom().SetValue(mapWindow().Zoom());
            }
        }));
        rxSubscDisp.Add(sceneStatusRepo->isGpsOn().Subscribe([this](bool isOn) { OnPositioningSwitched(isOn); }));
    } catch (const std::exception& e) {
        platform::EngineLog::Error(e.what());
        throw;
    }
}

// Reads the status when the delay has passed, so a change made in the meantime is what the bar
// shows.
void HazardMapScenePresenter::SetStartSceneMenuBoxBar() {
    OverARMapUIWindow& bar = overlay();
    bar.SetCurrentMenuBoxBar(sceneStatusRepo->hazardMenuNum);
    if (sceneStatusRepo->hazardMenuNum == 0) {
        bar.ChangeMenuBoxItemNum({true, 2, 2});
    }
    bar.ChangeMenuBoxItemNum({true, 1, 0});
    bar.ChangeMenuBoxItemState({true, MenuItemCode::ChangeMap, TileMapDefine::TypeName(sceneStatusRepo->tileMapType)});
    bar.SetIsGpsOn(sceneStatusRepo->isGpsOn().Value());
}

// A result that differs from the switch sets the switch, which runs this once more.
void HazardMapScenePresenter::OnPositioningSwitched(bool isOn) {
    bool result = false;
    if (!isOn) {
        // Switching off also arrives here when nothing runs, for example at the start of a scene
        // whose stored switch is off.
        localtionSvs->StopLocation();
    } else if (Platform() != platform::RuntimePlatform::Android ||
               permissions_->IsGranted(platform::DevicePermission::Location)) {
        result = StartPositioning();
    } else {
        // Positioning starts when the application resumes after the permission dialog.
        platform::EngineLog::Info(
            "HazardMapScenePresenter: the permission check for "
            "android.permission.ACCESS_FINE_LOCATION failed");
        permissions_->Request(platform::DevicePermission::Location);
        // Reporting true keeps the switch on while the permission dialog is open.
        // OnApplicationPause sees it on when the application resumes and starts positioning, or
        // turns the switch off if that fails.
        result = true;
    }
    overlay().SetIsGpsOn(result);
    // For example, when a start fails, result is false while the switch is on: setting it runs the
    // handler again with false, which stops the service and sets false again, now without a
    // change.
    sceneStatusRepo->isGpsOn().SetValue(result);
}

bool HazardMapScenePresenter::StartPositioning() {
    if (localtionSvs->StartLocation()) {
        return true;
    }
    // The service is stopped after a failed start too, so that no half-started state is left for
    // the next attempt.
    localtionSvs->StopLocation();
    ShowGpsUnavailableDialog();
    return false;
}

// The windows stay hidden; the answer goes back to the top menu.
void HazardMapScenePresenter::ShowInitFailedDialog() {
    // The dialog may be answered after the presenter is gone, so the callback holds a reference it
    // can test and not a bare pointer.
    const platform::Ref<HazardMapScenePresenter> self(this);
    platform_->dialogs->ShowDialog(GetString("Title_Err"), GetString("Msg_Err_Init_HazardMap"), GetString("Btn_Ok"),
                                   [self] {
                                       if (self) {
                                           self->InvokeSceneEndRequest();
                                       }
                                   });
}

void HazardMapScenePresenter::ShowGpsUnavailableDialog() {
    const bool ios = Platform() == platform::RuntimePlatform::IOS;
    platform_->dialogs->ShowDialog(GetString("Msg_GPS_Denied"),
                                   GetString(ios ? "Msg_GPS_Unusable_iOS" : "Msg_GPS_Unusable_Android"),
                                   GetString("Btn_Ok"));
}

// Stops positioning without touching the switch in the status. The switch is thus saved as the
// user left it, and the next StartScene starts positioning again from it.
void HazardMapScenePresenter::EndScene() {
    ScenePresenter::EndScene();
    // A screen that did not initialise never started.
    if (!isScreenInitialized_) {
        return;
    }
    // The pointer is tested because StartScene is what assigns it.
    if (localtionSvs != nullptr && localtionSvs->IsRunning()) {
        localtionSvs->StopLocation();
    }
    hzLyrPresenter_->RemoveAllLayer();
    overlay().ResetUIStates();
    SaveStatus();
    // Both sets of subscriptions are dropped, since the next StartScene adds them anew.
    rxSubscDisp.Clear();
    DispatchEvents(false);
}

void HazardMapScenePresenter::SetVisibility(bool visibility) {
    (void)visibility;
    // Either value leads to None; the windows come back when StartScene applies the split type of
    // the status.
    windowSplitCtrl->ChangeSplitType(WindowSplitType::None);
}

// Runs only in a started scene, because both steps use what StartScene has set. The rotation goes
// to the map first, as the direction to the facility is then worked out from the map's heading.
void HazardMapScenePresenter::Update() {
    if (!IsSceneStarted()) {
        return;
    }
    UpdateGyro();
    UpdateSelectedIconInfo();
}

void HazardMapScenePresenter::UpdateGyro() {
    const platform::Quaternion device = devicesSvsRepo->CompassGyroLocalRotation();
    // The manual rotation is added angle by angle to the device's, so it stays the same offset
    // while the device turns. The camera view and the map get the same result and cannot drift
    // apart.
    const platform::Quaternion rotation = platform::Quaternion::Euler(device.eulerAngles() + manualRotation_);
    arWindow().UpdateGyro(rotation);
    mapWindow().UpdateGyro(rotation);
}

// The direction is the great-circle bearing to the facility less the heading the map shows.
void HazardMapScenePresenter::UpdateSelectedIconInfo() {
    const auto& selected = hzLyrPresenter_->selectedIcon();
    // With nothing selected the panel is emptied on each pass, so a facility that is no longer
    // selected does not linger.
    if (selected == nullptr) {
        overlay().SetIconNamePanelInfo("", 0, 0, false);
        return;
    }
    const platform::Vector2 current = sceneStatusRepo->CurrentLocation().Value();
    const PointInfoModel& model = *selected->mdl;
    // Locations hold the longitude in x and the latitude in y, and the arguments follow that
    // order.
    const float distance = CoordinateUtils::CalcDistance(current.x, current.y, model.lonLat.x, model.lonLat.y);
    const float direction =
        CoordinateUtils::CalcDirection(current.x, current.y, model.lonLat.x, model.lonLat.y, mapWindow().Distance());
    // The cast drops the fraction, so 849.9 is shown as 849.
    overlay().SetIconNamePanelInfo(model.title, static_cast<int>(distance), direction, !model.IsInfoEmpty());
}

platform::Rect HazardMapScenePresenter::GetLayerRect() { return mapWindow().MapDisplayArea(); }

// The loading sign goes on before the query starts; OnHazardLayerUpdated takes it off. The query
// uses the zoom of the status, which the zoom subscription keeps equal to the map's.
void HazardMapScenePresenter::UpdateLayerArea() {
    overlay().SetIsDbLoading(true);
    hzLyrPresenter_->UpdateArea(GetLayerRect(), sceneStatusRepo->mapZoom().Value()).Forget();
}

// While the user drags or zooms, the release queries the area.
void HazardMapScenePresenter::UpdateLayerAreaUnlessOperated() {
    if (!mapWindow().isMapOperation()) {
        UpdateLayerArea();
    }
}

// Pausing stops the location service but leaves the switch on, and that is how the resume knows to
// start it again. The same path starts positioning after the Android permission dialog. With the
// switch off, a pause just saves the status and a resume does nothing.
void HazardMapScenePresenter::OnApplicationPause(bool pause) {
    if (!IsSceneStarted()) {
        return;
    }
    if (!sceneStatusRepo->isGpsOn().Value()) {
        if (pause) {
            SaveStatus();
        }
        return;
    }
    if (pause) {
        if (localtionSvs->IsRunning()) {
            localtionSvs->StopLocation();
        }
        SaveStatus();
        return;
    }
    // The service may still be running on a resume, and then it is not started a second time.
    if (localtionSvs->IsRunning()) {
        return;
    }
    platform::EngineLog::Info("HazardMapScenePresenter:Resume:StartLocation");
    if (!localtionSvs->StartLocation()) {
        localtionSvs->StopLocation();
        platform::EngineLog::Info("Location=false");
        if (Platform() == platform::RuntimePlatform::Android) {
            ShowGpsUnavailableDialog();
        }
        // The subscription answers this through OnPositioningSwitched, which also updates the
        // overlay's switch. Platforms other than Android see the switch go off without a dialog.
        sceneStatusRepo->isGpsOn().SetValue(false);
    }
}

void HazardMapScenePresenter::OnApplicationQuit() { SaveStatus(); }

void HazardMapScenePresenter::SaveStatus() {
    // The application may quit before a scene has started, when there is no status to save yet.
    if (sceneStatusRepo != nullptr) {
        sceneStatusRepo->SavePersistentStatus();
    }
}

// Attaches the scene's event handlers or drops them together. Attaching does not clear earlier
// subscriptions, so two calls in a row would handle each event twice; StartScene and EndScene have
// to stay paired.
void HazardMapScenePresenter::DispatchEvents(bool attach) {
    if (!attach) {
        dispatchedEvents_.Clear();
        return;
    }
    ARWindow& ar = arWindow();
    MapWindow& map = mapWindow();
    OverARMapUIWindow& ui = overlay();
    HazardLayerPresenter& layers = *hzLyrPresenter_;
    // The subscriptions are scoped, so they must be held for as long as the events are wanted;
    // clearing dispatchedEvents_ ends them.
    auto add = [this](platform::Disposable subscription) { dispatchedEvents_.Add(std::move(subscription)); };
    add(ar.OnAddCameraRotation.SubscribeScoped([this](platform::Vector2 v) { OnAddCameraRotation(v); }));
    add(map.OnLocationChanged.SubscribeScoped([this](platform::Vector2 v) { OnMapLocationChanged(v); }));
    add(map.OnZoomChanged.SubscribeScoped([this](float zoom) { OnMapZoomChanged(zoom); }));
    add(map.OnOperationChanged.SubscribeScoped([this](bool isOpe) { OnMapOperationChanged(isOpe); }));
    add(ui.OnResetLocation.SubscribeScoped([this] { OnResetLocation(); }));
    add(ui.OnGotoLocation.SubscribeScoped([this](platform::Vector2 v) { OnGotoLocation(v); }));
    add(ui.OnGotoTopMenu.SubscribeScoped([this] { OnGotoTopMenu(); }));
    add(ui.OnChangeTileMapType.SubscribeScoped([this](TileMapType type) { OnChangeTileMapType(type); }));
    add(ui.OnChangeWindowSplit.SubscribeScoped([this](WindowSplitType type) { OnChangeWindowSplit(type); }));
    add(ui.OnChangeGpsEnable.SubscribeScoped([this](bool value) { OnChangeGpsEnable(value); }));
    add(ui.OnDeleteCacheMap.SubscribeScoped([this] { OnDeleteCacheMap(); }));
    add(ui.OnLaunchApp.SubscribeScoped([this](std::string name) { OnLaunchApp(name); }));
    using Ids = OverARMapUIWindow::HazardLayerIds;
    add(ui.OnChangAllHazardLayers.SubscribeScoped([this](Ids ids) { OnChangeAllHazardLayer(ids); }));
    add(ui.OnChangAreaHazardLayers.SubscribeScoped([this](Ids ids) { OnChangeAreaHazardLayer(ids); }));
    add(ui.OnChangIconHazardLayers.SubscribeScoped([this](Ids ids) { OnChangeIconHazardLayer(ids); }));
    add(ui.OnAddHazardLayer.SubscribeScoped([this](HazardLayerId id) { OnAddHazardLayer(id); }));
    add(ui.OnRemoveHazardLayer.SubscribeScoped([this](HazardLayerId id) { OnRemoveHazardLayer(id); }));
    add(ui.OnStartCacheMap.SubscribeScoped([this] { OnStartCacheMap(); }));
    add(ui.OnIconNameSelected.SubscribeScoped([this] { OnIconNameSelected(); }));
    add(layers.OnAreaCategoryChanged.SubscribeScoped([this](HazardCategoryId id) { OnLayerCategoryChanged(id); }));
    add(layers.OnHazardLayerTypeChanged.SubscribeScoped(
        [this](HazardLayerType type) { OnHazardLayerTypeChanged(type); }));
    add(layers.OnHazardLayerUpdated.SubscribeScoped([this] { OnHazardLayerUpdated(); }));
    add(layers.OnIconSelected.SubscribeScoped(
        [this](const std::shared_ptr<HazardLayerPresenter::SelectIconInfo>&) { UpdateSelectedIconInfo(); }));
    add(localtionSvs->OnLocationUpdated.SubscribeScoped(
        [this](const platform::LocationInfo& location) { OnGpsLocationUpdated(location); }));
}

void HazardMapScenePresenter::OnAddCameraRotation(platform::Vector2 add) {
    // The amounts add up until a new location or the start of a scene sets them back to zero.
    manualRotation_ += platform::Vector3(add.x, add.y, 0.0f);
}

void HazardMapScenePresenter::OnMapLocationChanged(platform::Vector2 location) {
    // The status passes the location back to the map and on to the camera view, which is how the
    // camera view follows a drag on the map.
    sceneStatusRepo->CurrentLocation().SetValue(location);
}

void HazardMapScenePresenter::OnMapZoomChanged(float zoom) { sceneStatusRepo->mapZoom().SetValue(zoom); }

// The layers hide while the map moves and are rebuilt for the new area when the user lets go.
void HazardMapScenePresenter::OnMapOperationChanged(bool isOpe) {
    // The layers hide at the start of an operation and again at its end; OnHazardLayerUpdated
    // shows them once the new query is done.
    hzLyrPresenter_->SetHazardLayerVisibility(false);
    if (!isOpe) {
        UpdateLayerArea();
    }
}

// A move by the program raises no map operation, so the new place is queried here, as for a fix: otherwise the
// layers of the old place stay and the new one reads as having no data.
void HazardMapScenePresenter::OnResetLocation() {
    // Positioning goes off first, since the next fix would otherwise move the map away from the
    // place just set.
    OnChangeGpsEnable(false);
    sceneStatusRepo->ResetLocation();
    UpdateLayerAreaUnlessOperated();
}

void HazardMapScenePresenter::OnGotoLocation(platform::Vector2 location) {
    // As in OnResetLocation, positioning would pull the map back from the chosen place.
    OnChangeGpsEnable(false);
    sceneStatusRepo->CurrentLocation().SetValue(location);
    UpdateLayerAreaUnlessOperated();
}

void HazardMapScenePresenter::OnGotoTopMenu() { InvokeSceneEndRequest(); }

void HazardMapScenePresenter::OnChangeTileMapType(TileMapType type) {
    // The status keeps the type for later readers: UpdateObserver, the menu bar at the start and
    // the check in OnStartCacheMap.
    sceneStatusRepo->tileMapType = type;
    mapWindow().ChangeTileMapType(type);
}

void HazardMapScenePresenter::OnChangeWindowSplit(WindowSplitType type) {
    sceneStatusRepo->winSplitType = type;
    windowSplitCtrl->ChangeSplitType(type);
    // The full camera view is saved at once; other types wait for a pause, the scene's end or the
    // application's quit.
    if (type == WindowSplitType::Full_AR) {
        sceneStatusRepo->SavePersistentStatus();
    }
}

// Only sets the switch; the subscription made in SubscribeStatus does the starting and stopping.
void HazardMapScenePresenter::OnChangeGpsEnable(bool value) { sceneStatusRepo->isGpsOn().SetValue(value); }

// The stored map is what residents need offline, so deletion asks first everywhere; only the first button deletes.
void HazardMapScenePresenter::OnDeleteCacheMap() {
    platform_->dialogs->ShowDialog(GetString("Title_Map_DeleteCache"), GetString("Msg_Map_DeleteCache"),
                                   GetString("Btn_Delete"), GetString("Btn_Cancel"), [this](int button) {
                                       if (button == 0) {
                                           Checked(appSvsRepo->TileMapCacheSvs(), "TileMapCacheSvs").ClearCache();
                                       }
                                   });
}

void HazardMapScenePresenter::OnLaunchApp(const std::string& urlSchemeName) {
    // The service is made in InitializeScreen, so a launch request before that throws.
    Checked(urlSchemeSvs_.get(), "UrlSchemeService").LaunchApp(urlSchemeName);
}

// Shared by the handlers that replace layers: the loading sign goes on and the facility panel is
// emptied without waiting for the query.
void HazardMapScenePresenter::BeginLayerChange() {
    overlay().SetIsDbLoading(true);
    overlay().SetIconNamePanelInfo("", 0, 0, false);
}

void HazardMapScenePresenter::OnChangeAllHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids) {
    BeginLayerChange();
    // The mode goes off before the new layers are known; OnHazardLayerTypeChanged turns it on
    // again if the new type is FloodDepthArea.
    windowSplitCtrl->SetFloodDepthAreaMode(false);
    hzLyrPresenter_->ChangeLayers(ids, GetLayerRect(), sceneStatusRepo->mapZoom().Value(), std::nullopt).Forget();
}

void HazardMapScenePresenter::OnChangeAreaHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids) {
    BeginLayerChange();
    // Replacing the area layers can end a flood-depth layer, so the mode is reset here as well.
    windowSplitCtrl->SetFloodDepthAreaMode(false);
    hzLyrPresenter_->ChangeAreaLayers(ids, GetLayerRect(), sceneStatusRepo->mapZoom().Value(), std::nullopt).Forget();
}

// The flood-depth mode stays as it is: icons do not change the main area layer.
void HazardMapScenePresenter::OnChangeIconHazardLayer(const OverARMapUIWindow::HazardLayerIds& ids) {
    BeginLayerChange();
    hzLyrPresenter_->ChangeIconLayers(ids, GetLayerRect(), sceneStatusRepo->mapZoom().Value()).Forget();
}

// Adding does not go through BeginLayerChange: the facility panel and the flood-depth mode stay as
// they are.
void HazardMapScenePresenter::OnAddHazardLayer(HazardLayerId id) {
    overlay().SetIsDbLoading(true);
    hzLyrPresenter_->AddLayer(id, GetLayerRect(), sceneStatusRepo->mapZoom().Value(), std::nullopt).Forget();
}

// Removing starts no area query here, so no loading sign is set.
void HazardMapScenePresenter::OnRemoveHazardLayer(HazardLayerId id) { hzLyrPresenter_->RemoveLayer(id); }

// Only the pale map can be cached.
void HazardMapScenePresenter::OnStartCacheMap() {
    // AppServiceRepository sets up the tile cache for this map type, and so the download view
    // opens for no other.
    if (sceneStatusRepo->tileMapType == TileMapType::Chiriin) {
        Checked(overlay().TileMapCacheDownloadView(), "TileMapCacheDownloadView").SetVisibility(true);
        return;
    }
    platform_->dialogs->ShowDialog("", GetString("Msg_Map_CannotCache"), GetString("Btn_Ok"));
}

void HazardMapScenePresenter::OnIconNameSelected() {
    platform::EngineLog::Info("アイコン名選択！！！");
    try {
        // The selection may have gone by the time the name is tapped; Checked then throws, and the
        // handler below logs it without opening a view.
        const HazardLayerPresenter::SelectIconInfo& selected =
            Checked(hzLyrPresenter_->selectedIcon().get(), "selectedIcon");
        const std::string htmlName = selected.customData.value_or("");
        std::vector<std::string> infos{selected.mdl->title};
        // The text needs a name of its own because the parts are views into it. With the title "A"
        // and the text "x/y", the list becomes "A", "x", "y".
        const std::string text = selected.mdl->infos();
        for (const std::string_view part : platform::SplitFields(text, '/')) {
            infos.emplace_back(part);
        }
        platform::EngineLog::Info("htmlName=" + htmlName);
        overlay().ShowRefugeInfoView(htmlName, std::move(infos));
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("OnIconNameSelected:") + e.what());
    }
}

void HazardMapScenePresenter::OnLayerCategoryChanged(HazardCategoryId categoryId) {
    platform::EngineLog::Info("OnLayerCategoryChanged:" + categoryId.ToString());
    // A category without a flood-depth model clears the camera view's depth, so the value of an
    // earlier layer does not stay.
    if (const auto model = hzLyrPresenter_->currentFloodDepthModel()) {
        arWindow().SetFloodDepthInfo(FloodDepthInfo{model->infos(), model->depth});
    } else {
        arWindow().SetFloodDepthInfo(std::nullopt);
    }
}

void HazardMapScenePresenter::OnHazardLayerTypeChanged(HazardLayerType type) {
    // This is the one place that turns the mode on; the handlers that change area layers have
    // turned it off before.
    windowSplitCtrl->SetFloodDepthAreaMode(type == HazardLayerType::FloodDepthArea);
    overlay().SetLegendImageFilePath(hzLyrPresenter_->legendFileName());
}

// Only showing hidden layers asks the views to draw every layer; an update that ends after another one has shown
// them again would leave its new layers undrawn, so they hide first.
void HazardMapScenePresenter::OnHazardLayerUpdated() {
    hzLyrPresenter_->SetHazardLayerVisibility(false);
    // During a drag or zoom the layers stay hidden; the release starts another query, whose update
    // shows them.
    hzLyrPresenter_->SetHazardLayerVisibility(!mapWindow().isMapOperation());
    // The selection can change with the layers, so the panel is refreshed here without waiting for
    // the next Update.
    UpdateSelectedIconInfo();
    overlay().SetIsDbLoading(false);
}

void HazardMapScenePresenter::OnGpsLocationUpdated(const platform::LocationInfo& location) {
    // Longitude goes first, as x, in the order the status and the distance calculation use.
    // Setting it moves both windows through the subscription, before the new area is queried.
    sceneStatusRepo->CurrentLocation().SetValue({location.longitude, location.latitude});
    UpdateLayerAreaUnlessOperated();
}

}  // namespace QUVO_Base

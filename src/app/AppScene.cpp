/*
 * Builds the application's whole scene in one constructor and leaves it waiting for Start().
 * Shared services go into the container first, because the presenters built later are injected
 * from it, and the device is made before the camera window that uses it. Helpers build the start
 * window and the top menu as inactive object trees, while the hazard map screen joins its windows
 * through the split controller and a presenter. The application object comes last, receives the
 * start window and both presenters, and is activated only by Start().
 */
#include "app/AppScene.h"

#include <utility>
#include <vector>

#include "app/ARWindowBuilder.h"
#include "app/AppMainPresenter.h"
#include "app/BackKeyGotoTopMenu.h"
#include "app/CameraPictureBuilder.h"
#include "app/CompassAccuracyMarkBuilder.h"
#include "app/DebugConsoleOverlay.h"
#include "app/DeviceSteering.h"
#include "app/HazardZoneWarningBannerBuilder.h"
#include "app/MapHazardContainersBuilder.h"
#include "app/MenuBarHeightFit.h"
#include "app/NearbyFacilitiesSceneBuilder.h"
#include "app/OverlayWindowBuilder.h"
#include "app/PanelStyle.h"
#include "app/QtSoundEffectSource.h"
#include "app/SceneAlertDialog.h"
#include "app/SceneUiBuilder.h"
#include "app/StartHazardLayers.h"
#include "app/TopMenuScenePresenter.h"
#include "app/WebRequestUpdater.h"
#include "app/WhatIsHereSceneBuilder.h"
#include "app/ZoneWarningOnFix.h"
#include "base_map/MapWindowBuilder.h"
#include "base_map/TileMapDefine.h"
#include "hazard_data/HazardLayerRepository.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/WindowSplitController.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "localisation/LocalizeText.h"
#include "pelmolib/SoundController.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/services/DesktopSchemeHandlers.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"
#include "shell/AppPlatformContext.h"
#include "shell/InitWindow.h"
#include "shell/TopMenuWindow.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::Engine;
using platform::Scene;
using platform::TextAnchor;
using Anchors = SceneUiBuilder::Anchors;

constexpr Color kPaper{0.96f, 0.97f, 0.98f, 1.0f};

// A text that shows the string of its key in the current language, also after a language switch.
platform::Text& Localized(platform::Text& text, std::string key) {
    text.sceneObject().AddComponent<PelmoLib::Localize::LocalizeText>().resourceName = std::move(key);
    return text;
}

// An inactive window root with its camera and a canvas drawn by it.
template <class Window>
Window& CreateWindow(Scene& scene, const std::string& name, Color background, platform::Canvas*& canvas) {
    auto& root = scene.CreateObject(name);
    // Deactivated before anything is added, so the window component does not run while its caller
    // still has fields to fill in. No builder here activates the root again.
    root.SetActive(false);
    auto& camera = scene.CreateObject("Camera", &root.transform()).AddComponent<platform::Camera>();
    camera.clearFlags = platform::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = background;
    // Starts from all layers and clears four bits: the map, the two AR layers and the camera
    // picture. A layer number n clears bit n, so for n = 3 the mask loses 1 << 3 = 8. Without this
    // the window's camera would also draw objects on those layers.
    camera.cullingMask = ~((1u << MapWindowBuilder::kMapLayer) | (1u << ARWindowBuilder::kARLayer) |
                           (1u << ARWindowBuilder::kARIconLayer) | (1u << CameraPictureBuilder::kCameraPictureLayer));
    canvas = &SceneUiBuilder(scene).AddCanvas(&root.transform(), &camera);
    auto& window = root.AddComponent<Window>();
    window.windowCamera = &camera;
    return window;
}

InitWindow& BuildInitWindow(Scene& scene) {
    SceneUiBuilder ui(scene);
    platform::Canvas* canvas = nullptr;
    auto& window = CreateWindow<InitWindow>(scene, "InitWindow", kPaper, canvas);
    auto& area = canvas->transform();
    Localized(ui.Label("Title", area, {{0.1f, 0.62f}, {0.9f, 0.85f}}, 64, TextAnchor::MiddleCenter, PanelStyle::kInk),
              "Txt_Init_Title");
    Localized(ui.Label("Sample", area, {{0.15f, 0.42f}, {0.85f, 0.6f}}, 24, TextAnchor::MiddleCenter, PanelStyle::kInk),
              "Txt_Init_Sample");
    auto& loading = Localized(
        ui.Label("Loading", area, {{0.1f, 0.3f}, {0.9f, 0.38f}}, 22, TextAnchor::MiddleCenter, PanelStyle::kInk),
        "Txt_Init_Loading");
    window.loadingIndicator = &loading.sceneObject();
    auto& next = ui.TextButton("NextButton", area, {{0.4f, 0.1f}, {0.6f, 0.22f}}, PanelStyle::kAccent);
    Localized(SceneUiBuilder::ButtonLabel(next), "Btn_Init_Next");
    window.btnGotoNext = &next;
    return window;
}

// The languages the user can switch to, each button labelled in its own language, below the menu.
void BuildLanguageButtons(SceneUiBuilder& ui, platform::Transform& area) {
    auto& row = ui.Rect("LanguageButtons", area, {{0.25f, 0.015f}, {0.75f, 0.085f}});
    const auto& languages = PelmoLib::Localize::LocalizeService::TargetLangs();
    // The row is split evenly and each button is inset by 0.01 on both sides. With four languages
    // the width is 0.25, so the second button spans 0.26 to 0.49 of the row.
    const float width = 1.0f / static_cast<float>(languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const auto language = languages[i];
        const float left = width * static_cast<float>(i);
        auto& button = ui.TextButton(std::string(platform::SystemLanguageName(language)), row,
                                     {{left + 0.01f, 0.0f}, {left + width - 0.01f, 1.0f}}, PanelStyle::kInk);
        auto& label = SceneUiBuilder::ButtonLabel(button);
        label.fontSize = 22;
        // Labels are matched to languages by index alone, so kLanguageLabels must have an entry
        // for each of TargetLangs(), in the same order. A language added to one list has to be
        // added to the other.
        label.text = AppScene::kLanguageLabels[i];
        button.onClick.Subscribe([language] { PelmoLib::Localize::LocalizeService::ChangeLanguage(language); });
    }
}

TopMenuWindow& BuildTopMenuWindow(Scene& scene) {
    SceneUiBuilder ui(scene);
    platform::Canvas* canvas = nullptr;
    auto& window = CreateWindow<TopMenuWindow>(scene, "TopMenuWindow", kPaper, canvas);
    auto& area = canvas->transform();
    Localized(ui.Label("Title", area, {{0.1f, 0.75f}, {0.9f, 0.92f}}, 52, TextAnchor::MiddleCenter, PanelStyle::kInk),
              "Txt_Top_Title");
    auto& group = ui.Rect("MenuButtons", area, {{0.3f, 0.1f}, {0.7f, 0.7f}});
    const int count = static_cast<int>(std::size(AppScene::kMenuEntries));
    for (int i = 0; i < count; ++i) {
        // The group is cut into equal slots from the top down, and a button fills the upper 80 %
        // of its slot, leaving the rest as a gap. With three entries the first spans about 0.73 to
        // 1.0, the second 0.4 to 0.67 and the third 0.07 to 0.33.
        const float top = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        const Anchors anchors{{0.0f, top - 0.8f / static_cast<float>(count)}, {1.0f, top}};
        auto& button = ui.TextButton("MenuButton" + std::to_string(i), group, anchors, PanelStyle::kAccent);
        Localized(SceneUiBuilder::ButtonLabel(button), AppScene::kMenuEntries[i]);
    }
    window.menuBtnGrp = &group.sceneObject();
    BuildLanguageButtons(ui, area);
    return window;
}

void BuildDebugConsole(Scene& scene, const std::shared_ptr<DesktopDevice>& device) {
    SceneUiBuilder ui(scene);
    auto& root = scene.CreateObject("DebugConsole");
    auto& canvas = ui.AddCanvas(&root.transform(), nullptr, 1000);
    auto& panel = ui.Panel("Panel", canvas.transform(), {{0.0f, 0.0f}, {0.6f, 1.0f}}, Color(0.0f, 0.0f, 0.0f, 0.7f));
    // The panel itself takes no pointer hits, so it does not keep clicks from what lies under the
    // left 60 % of the screen that it covers.
    panel.raycastTarget = false;
    auto& text = ui.Label("Lines", panel.transform(), SceneUiBuilder::kFill, 16, TextAnchor::LowerLeft,
                          Color(0.85f, 1.0f, 0.85f, 1.0f));
    // Console lines are shown as written: a line that holds angle brackets must not be read as
    // markup.
    text.supportRichText = false;
    // Only the panel is switched off. The overlay component sits on the root, which is left
    // active, so it can still run and bring the panel up.
    panel.sceneObject().SetActive(false);
    auto& overlay = root.AddComponent<DebugConsoleOverlay>();
    overlay.panel = &panel.sceneObject();
    overlay.text = &text;
    // The handler holds its own share of the device, so the device stays alive for as long as the
    // overlay can ask for the line.
    overlay.statusLine = [device] { return device->ConsoleLine(); };
}

}  // namespace

// The order below matters: services are registered before anything is injected, and the
// localisation gets its asset source before the first text with a key is built. The services
// argument is used up on the way. Its device configuration is moved out here and its flood layers
// in BuildHazardMapScreen, so neither may be read afterwards.
AppScene::AppScene(Engine& engine, Services services) : engine_(engine) {
    Scene& scene = engine_.scene();
    PelmoLib::Localize::LocalizeResourceRepository::Instance().SetPlatform(
        std::make_shared<platform::FolderAddressableAssets>(services.packagedAssetsPath),
        std::make_shared<platform::FolderPackagedAssets>(services.packagedAssetsPath), services.systemInfo);
    auto dialogs = std::make_shared<SceneAlertDialog>(scene);
    container_.RegisterInstance(std::make_shared<AppPlatformContext>(
        services.packagedAssetsPath, services.persistentDataPath, services.web, services.systemInfo, dialogs,
        services.deployment, services.openUrl, &platform::DesktopSchemeHandlers::HasHandler));
    container_.RegisterInstance(
        std::make_shared<AppServiceRepository>(services.settings, services.deployment.startLocation, services.runStart,
                                               services.persistentDataPath, services.web));
    TileMapDefine::SetTileServiceHost(services.deployment.tileServiceHost);
    container_.RegisterInstance(std::make_shared<HazardLayerRepository>(services.persistentDataPath));
    // The clock reads the engine's time through a reference, so the engine must outlive the
    // device. The time is read at each call, so the device follows the engine's time and not the
    // wall clock.
    device_ = std::make_shared<DesktopDevice>(
        std::move(services.device), [&engine] { return engine.time().time; }, services.systemInfo);
    auto devices = std::make_shared<DevicesServiceRepository>(device_->Platform());
    container_.RegisterInstance(devices);
    // Registered under the interface type, so it is asked for as IPermissions and not by the
    // concrete class behind it.
    container_.RegisterInstance<platform::IPermissions>(device_->permissions());
    device_->Attach(devices);

    // First in the scene, so a replayed frame is in place before anyone reads the device.
    scene.CreateObject("Device").AddComponent<DeviceSteering>().device = device_;

    PelmoLib::Views::SoundController::Initialize(
        std::make_shared<QtSoundEffectSource>(services.packagedAssetsPath),
        {{PelmoLib::Views::SoundController::AudioType::SE_BtnDef, {"sounds/click.wav"}}});
    scene.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    scene.CreateObject("WebRequests").AddComponent<WebRequestUpdater>().web = services.web;

    auto& initWindow = BuildInitWindow(scene);
    container_.InjectInto(WhatIsHereSceneBuilder::BuildDataDate(scene, *initWindow.btnGotoNext));
    auto& topMenu = scene.CreateObject("TopMenuScenePresenter").AddComponent<TopMenuScenePresenter>();
    topMenu.topMenuWindow = &BuildTopMenuWindow(scene);
    container_.InjectInto(topMenu);
    auto& hazardMap = BuildHazardMapScreen(services, devices, dialogs);
    BuildDebugConsole(scene, device_);

    auto& appObject = scene.CreateObject("AppMain");
    // Inactive before the presenter is added, so the presenter does not start until its window and
    // presenters are set, its injection is done and Start() is called.
    appObject.SetActive(false);
    auto& app = appObject.AddComponent<AppMainPresenter>();
    app.initWindow = &initWindow;
    app.topMenuScenePresenter = &topMenu;
    app.hazardMapScenePresenter = &hazardMap;
    container_.InjectInto(app);
    appObject_ = &appObject;
}

// The map window, the camera window and the overlay, arranged by the split controller, and the presenter binding them.
HazardMapScenePresenter& AppScene::BuildHazardMapScreen(Services& services,
                                                        const std::shared_ptr<DevicesServiceRepository>& devices,
                                                        std::shared_ptr<const SceneAlertDialog> alerts) {
    Scene& scene = engine_.scene();
    // The status is not read yet: the screen moves the map to the stored location and zoom when it starts.
    MapWindow& mapWindow = MapWindowBuilder::Build(
        scene, {services.web, platform::TileDownloader::kDefaultMaxParallel, services.deployment.startLocation,
                SceneStatusRepository::startMapZoom, services.openUrl});
    MapHazardContainersBuilder::Build(scene, mapWindow, services.web);
    ARWindow& arWindow = ARWindowBuilder::Build(scene, services.web, device_->CameraPlatform());
    // The canvas is found by name and dereferenced directly, so ARWindowBuilder must create a
    // child called ARCanvas. The same lookup is made again below for WhatIsHereSceneBuilder.
    CompassAccuracyMarkBuilder::Build(scene, *arWindow.transform().Find("ARCanvas"), devices);
    OverARMapUIWindow& overlay = OverlayWindowBuilder::Build(
        scene,
        {services.web, std::move(services.floodLayers),
         OverlayWindowBuilder::ReadMenuBars(services.packagedAssetsPath, std::size(kMenuEntries)),
         services.browserControllers, services.packagedAssetsPath, services.systemInfo->Platform(), services.openUrl});
    auto& backKey = overlay.sceneObject().AddComponent<BackKeyGotoTopMenu>();
    backKey.overlay = &overlay;
    backKey.alerts = std::move(alerts);
    auto& layers = overlay.sceneObject().AddComponent<StartHazardLayers>();
    layers.overlay = &overlay;
    for (const int id : services.hazardLayerIds) {
        layers.layerIds.emplace_back(id);
    }

    auto& split = scene.CreateObject("WindowSplitController").AddComponent<WindowSplitController>();
    split.arWindow = &arWindow;
    split.mapWindow = &mapWindow;
    split.overlayARMapUIWindow = &overlay;
    // The overlay must already carry a MenuBarHeightFit at this point. The handler asks the split
    // controller for the height at each call instead of keeping a number, so a changed split is
    // followed; the controller must therefore exist for as long as the handler can be called.
    overlay.sceneObject().GetComponent<MenuBarHeightFit>()->menuBoxBarHeight = [&split] {
        return split.menuBoxBarHeight();
    };

    // The object's name is relied on elsewhere: AutomationRunner finds the object by this constant
    // and takes the download and flood layer presenters from it.
    auto& presenter = scene.CreateObject(kHazardMapPresenterName).AddComponent<HazardMapScenePresenter>();
    presenter.windowSplitCtrl = &split;
    container_.InjectInto(presenter);
    BuildZoneWarning(overlay, presenter, devices);
    container_.InjectInto(
        WhatIsHereSceneBuilder::Build(scene, presenter, mapWindow, overlay, *arWindow.transform().Find("ARCanvas")));
    container_.InjectInto(NearbyFacilitiesSceneBuilder::Build(scene, presenter, overlay));
    return presenter;
}

// Over everything of the overlay, standing on the menu bar.
void AppScene::BuildZoneWarning(OverARMapUIWindow& overlay, HazardMapScenePresenter& presenter,
                                const std::shared_ptr<DevicesServiceRepository>& devices) {
    Scene& scene = engine_.scene();
    auto& area = overlay.sceneObject().GetComponent<MenuBarHeightFit>()->StandOnBar(
        SceneUiBuilder(scene).Rect("ZoneWarningArea", overlay.overlayUICtrl->transform(), SceneUiBuilder::kFill));
    auto& binding = overlay.sceneObject().AddComponent<ZoneWarningOnFix>();
    binding.banner = &HazardZoneWarningBannerBuilder::Build(scene, area);
    // The repository is resolved once and held by the handler, so the banner can look up a layer
    // later. It must be registered before this runs, which the constructor does ahead of
    // BuildHazardMapScreen.
    binding.banner->layerMeta = [layers = container_.Resolve<HazardLayerRepository>()](HazardLayerId id) {
        return layers->GetLayerMeta(id);
    };
    binding.presenter = &presenter;
    binding.devices = devices;
}

void AppScene::Start() { appObject_->SetActive(true); }

}  // namespace QUVO_Base

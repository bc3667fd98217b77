/*
 * Assembles the hazard map screen for tests and drives it frame by frame. The constructor writes a
 * small database into the temporary folder, sets up the repositories on it, registers the services
 * in the container, and only then builds the windows and injects the presenter. Setup() then
 * initialises the presenter and starts counting layer updates, which AwaitLayerUpdate() needs to
 * see any progress. The destructor cancels layer work while the engine and the container still
 * exist.
 */
#include "hazard_map_screen/ScreenTestScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "base_map/MapWindowBuilder.h"
#include "hazard_data/HazardLayerRepository.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/CurlWebRequestService.h"

namespace screentest {

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

// The picture files hold a single "x", enough for a file to exist under each name. Legends are
// written for English only, matching the {lang} part of the names given to AddPolyAttr.
void WriteDatabase(const fs::path& root) {
    const fs::path main = root / "db" / "main";
    fs::create_directories(main);
    for (const char* file : {"legend1_English.png", "legend2_English.png", "icon.png"}) {
        std::ofstream(main / file) << "x";
    }
    const double lon = ScreenTestScene::kLon, lat = ScreenTestScene::kLat;
    hazardtest::HazardTestDb db((main / "main.db").string());
    // Both boxes are centred on the start position. This one reaches 0.001 degrees each way and so
    // lies wholly inside layer 2's, which reaches 0.002.
    db.AddBox(1, 0, lon - 0.001, lat - 0.001, lon + 0.001, lat + 0.001);
    db.SetType(1, 1);
    db.AddPolyAttr(1, "ff0000/00ff00", "legend1_{lang}.png");
    db.AddBox(2, 4, lon - 0.002, lat - 0.002, lon + 0.002, lat + 0.002);
    db.SetType(2, 2);
    db.AddPolyAttr(2, "0000ff/0000ff/0000ff/0000ff/0000ff", "legend2_{lang}.png");
    // Layer 2 and the 4 repeat the arguments of the box above; keep them in step when changing
    // either.
    db.AddFdInfo(2, 4, 2.5, R"({"English": "1 m to 3 m"})");
    db.AddPoint(5, 0, lon + 0.003, lat, "City hall", R"({"English": "Capacity 120"})");
    db.SetType(5, 0);
    db.AddPointAttr(5, 0, "icon.png", "icon.png", "hall_page");
    db.AddPoint(6, 0, lon - 0.002, lat, "School", R"({"English": "Gym/Capacity 300"})");
    db.SetType(6, 0);
    db.AddPointAttr(6, 0, "icon.png", "icon.png", "school_page");
    // Facilities all around, for the nearby list: one without a name, nearest of all.
    using Place = std::tuple<double, double, const char*>;
    // Offsets in degrees, longitude first. At this latitude 0.001 degrees is about 90 m east or
    // 111 m north, so East hall at 0.002 lies 181 m away. With City hall of layer 5 at 271 m, the
    // five nearest named places end with West school at 360 m; South park, at about 389 m, and Far
    // hall fall outside. Moving a place can change the lists the nearby tests expect.
    const Place places[] = {
        {0.0005, 0.0, ""},           {-0.004, 0.0, "West school"}, {0.0, 0.003, "North shelter"},
        {0.002, 0.0, "East hall"},   {0.0, -0.0035, "South park"}, {-0.002, -0.002, "South-west gym"},
        {0.0045, 0.0001, "Far hall"}};
    for (const auto& [dLon, dLat, title] : places) {
        db.AddPoint(7, 0, lon + dLon, lat + dLat, title, R"({"English": "Open day and night"})");
    }
    db.SetType(7, 0);
    db.AddPointAttr(7, 0, "icon.png", "icon.png", "");
    // Closed before the constructor initialises the repositories on the same folder.
    db.Close();
}

// The root is inactive while the fields are filled, so the window wakes fully wired. The drag
// control and the icon container share the window's own camera.
ARWindow& BuildARWindow(platform::Scene& scene, const std::shared_ptr<platform::IWebRequestService>& web) {
    auto& root = scene.CreateObject("ARWindow");
    root.SetActive(false);
    auto& window = root.AddComponent<ARWindow>();
    window.windowCamera = &scene.CreateObject("camera", &root.transform()).AddComponent<platform::Camera>();
    window.gyroCameraTargetTrs = &scene.CreateObject("gyroTarget", &root.transform()).transform();
    window.viewDragCtrl = &scene.CreateObject("drag", &root.transform()).AddComponent<ViewDragController>();
    window.viewDragCtrl->targetCamera = window.windowCamera;
    window.hazardAreaContainer = &scene.CreateObject("areas", &root.transform()).AddComponent<HazardAreaContainer>();
    window.hazardIconContainer = &scene.CreateObject("icons", &root.transform()).AddComponent<HazardIconContainer>();
    window.hazardIconContainer->webRequests = web;
    window.hazardIconContainer->targetCamera = window.windowCamera;
    root.SetActive(true);
    return window;
}

// The builder returns a finished window, so the containers are attached afterwards. The icons use
// the map's camera, not the one of the camera window.
MapWindow& BuildMapWindow(platform::Scene& scene, const std::shared_ptr<platform::IWebRequestService>& web) {
    auto& window = MapWindowBuilder::Build(scene, {});
    window.hazardAreaContainer =
        &scene.CreateObject("mapAreas", &window.transform()).AddComponent<HazardAreaContainer>();
    window.hazardIconContainer =
        &scene.CreateObject("mapIcons", &window.transform()).AddComponent<HazardIconContainer>();
    window.hazardIconContainer->webRequests = web;
    window.hazardIconContainer->targetCamera = window.WindowCamera();
    return window;
}

}  // namespace

// The overlay in ui already exists when this body runs, since members are initialised in the order
// of their declaration. The callbacks registered here capture this, so the scene must stay at its
// address.
ScreenTestScene::ScreenTestScene(platform::RuntimePlatform runtime) : devices(runtime) {
    WriteDatabase(folder.Path());
    const std::string data = folder.Path().string();
    auto web = std::make_shared<platform::CurlWebRequestService>();
    appSvsRepo = std::make_shared<AppServiceRepository>(settings, platform::Vector2(kLon, kLat),
                                                        AppServiceRepository::RunStart{}, data, web);
    appSvsRepo->Initialize();
    DeploymentSettings deployment;
    deployment.companionAppKey = kCompanionKey;
    deployment.companionAppLink = kCompanionLink;
    // Addresses to be opened are only recorded in opened for the test to check, and the last
    // callback answers true to whatever it is asked.
    container.RegisterInstance(std::make_shared<AppPlatformContext>(
        "", data, web, std::make_shared<testsupport::FixedPlatformInfo>(runtime), dialogs, deployment,
        [this](const std::string& url) { opened.push_back(url); }, [](const std::string&) { return true; }));
    container.RegisterInstance(appSvsRepo);
    auto repository = std::make_shared<HazardLayerRepository>(data);
    repository->Initialize();
    container.RegisterInstance(repository);
    // The empty deleter makes this a non-owning pointer: the fixture owns the repository. It stays
    // valid because devices is declared before container and is therefore destroyed after it.
    container.RegisterInstance(std::shared_ptr<DevicesServiceRepository>(&devices.repository, [](auto*) {}));
    // Registered under the interface type, while the test keeps the recording object to set
    // granted and read requests.
    container.RegisterInstance<platform::IPermissions>(permissions);

    platform::Scene& scene = engine.scene();
    arWindow = &BuildARWindow(scene, web);
    mapWindow = &BuildMapWindow(scene, web);
    // OverlayTestScene leaves the legend without a web service, so it is supplied here.
    ui.overlay->hazardLegendCtrl->webRequests = web;
    split = &scene.CreateObject("split").AddComponent<WindowSplitController>();
    split->arWindow = arWindow;
    split->mapWindow = mapWindow;
    split->overlayARMapUIWindow = ui.overlay;
    presenter = &scene.CreateObject("HazardMapScenePresenter").AddComponent<HazardMapScenePresenter>();
    presenter->windowSplitCtrl = split;
    container.InjectInto(*presenter);
    presenter->OnSceneEndRequest.Subscribe([this] { ++endRequests; });
}

// Cancelling comes first so that the one frame after it can deliver the answers. Both happen in
// the body, before any member is destroyed.
ScreenTestScene::~ScreenTestScene() {
    container.Resolve<HazardLayerRepository>()->TaskCancelAll();
    Frames(1);
}

void ScreenTestScene::Setup() {
    presenter->Initialize();
    // Subscribed after Initialize(), so an update raised during that call is not counted.
    presenter->hzLyrPresenter()->OnHazardLayerUpdated.Subscribe([this] { ++layerUpdates; });
}

// Call it after triggering a change: only updates arriving during the call count. With
// layerUpdates at 2 on entry it runs frames until the counter reaches 3.
void ScreenTestScene::AwaitLayerUpdate() {
    const int before = layerUpdates;
    // The limit is 30 seconds of real time. The frames advance the engine by a thirtieth of a
    // second each without sleeping, so engine time may run far ahead; the yield gives other
    // threads a turn.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (layerUpdates == before && std::chrono::steady_clock::now() < deadline) {
        engine.RunFrame(1.0 / 30.0);
        std::this_thread::yield();
    }
    // A fatal failure leaves only this function, so the calling test carries on after it.
    ASSERT_GT(layerUpdates, before) << "no layer update arrived";
}

}  // namespace screentest

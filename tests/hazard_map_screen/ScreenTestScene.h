#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ar_view/support/DeviceFixture.h"
#include "hazard_data/HazardTestDb.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/OverlayTestScene.h"
#include "platform/core/Container.h"
#include "platform/engine/Engine.h"
#include "platform/services/IPermissions.h"
#include "platform/testing/MemorySettings.h"
#include "platform/testing/RecordingDialogService.h"

namespace screentest {

// Grants what the test says and counts the requests.
class RecordingPermissions final : public platform::IPermissions {
  public:
    bool granted = true;
    int requests = 0;

    bool IsGranted(platform::DevicePermission) const override { return granted; }
    void Request(platform::DevicePermission) override { ++requests; }
};

// Settings in memory that tell the test when the status is written.
class WatchedSettings final : public platform::MemorySettings {
  public:
    std::function<void()> onSave;

    void SetFloat(const std::string& key, float value) override {
        if (key == "lat" && onSave) onSave();
        MemorySettings::SetFloat(key, value);
    }
};

// The whole hazard map screen around its presenter: the overlay of OverlayTestScene, a camera window and a map window
// with their layer containers, the split controller, and the container with the shared services over scripted
// sensors and positioning, recorded alerts, settings in memory and a small hazard database in a temporary folder:
// area layer 1, flood-depth layer 2 and icon layers 5 and 6, at the start location, and icon layer 7 of seven
// facilities around it. The presenter is injected; Setup() initialises it, as the start-up does once the menu bars
// are built.
struct ScreenTestScene {
    static constexpr float kLon = 139.84734f;
    static constexpr float kLat = 35.74321f;
    static constexpr const char* kCompanionKey = "companion";
    static constexpr const char* kCompanionLink = "hazardmap-companion://open";

    explicit ScreenTestScene(platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux);
    // Builds still running are cancelled and their answers delivered, as at the application's quit, so nothing waits
    // on them when the scene goes.
    ~ScreenTestScene();

    void Setup();
    void Start() { presenter->StartScene(true); }
    void Frames(int count) { engine.RunFrames(count, 1.0 / 30.0); }
    // Drives frames until the layer presenter has reported an update; the deadline only guards against a hang.
    void AwaitLayerUpdate();

    QUVO_Base::SceneStatusRepository& status() const { return *appSvsRepo->SceneStatusRepo(); }
    QUVO_Base::OverARMapUIWindow& overlay() const { return *ui.overlay; }

    hazardtest::TempFolder folder;
    platform::Engine engine;
    overlaytest::OverlayTestScene ui{engine};
    testsupport::DeviceFixture devices;
    std::shared_ptr<WatchedSettings> settings = std::make_shared<WatchedSettings>();
    std::shared_ptr<platform::RecordingDialogService> dialogs = std::make_shared<platform::RecordingDialogService>();
    std::shared_ptr<RecordingPermissions> permissions = std::make_shared<RecordingPermissions>();
    std::shared_ptr<QUVO_Base::AppServiceRepository> appSvsRepo;
    std::vector<std::string> opened;
    platform::Container container;
    platform::Ref<QUVO_Base::ARWindow> arWindow;
    platform::Ref<QUVO_Base::MapWindow> mapWindow;
    platform::Ref<QUVO_Base::WindowSplitController> split;
    platform::Ref<QUVO_Base::HazardMapScenePresenter> presenter;
    int endRequests = 0;
    int layerUpdates = 0;
};

}  // namespace screentest

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopDevice.h"
#include "ar_view/DevicesServiceRepository.h"
#include "hazard_data/OfferedFloodLayers.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/BrowserView.h"
#include "platform/core/Container.h"
#include "platform/engine/Engine.h"
#include "platform/services/IDialogService.h"
#include "platform/services/IPersistentSettings.h"
#include "platform/services/ISystemInfo.h"
#include "platform/services/IWebRequestService.h"
#include "shell/DeploymentSettings.h"

namespace QUVO_Base {

class HazardMapScenePresenter;
class OverARMapUIWindow;
class SceneAlertDialog;

// The application's scene: the start window, the top menu, the hazard map screen (map window, camera window and
// overlay), the debug console overlay, the presenters and the application object, with the shared repositories bound
// in the container.
// The application object starts up when Start() activates it.
class AppScene {
  public:
    struct Services {
        std::string packagedAssetsPath;
        std::string persistentDataPath;
        DeploymentSettings deployment;
        // The flood layers the layer server offers, checked at start.
        OfferedFloodLayers floodLayers;
        std::shared_ptr<platform::IPersistentSettings> settings;
        std::shared_ptr<platform::IWebRequestService> web;
        std::shared_ptr<const platform::ISystemInfo> systemInfo;
        AppServiceRepository::RunStart runStart;
        // Opens an address in the system browser.
        std::function<void(const std::string&)> openUrl;
        // The hazard layers the hazard map screen shows when it starts, in this order, as if chosen from its menu.
        std::vector<int> hazardLayerIds;
        // The desktop's stand-in for the phone's sensors, positioning and permissions.
        DesktopDevice::Config device;
        // Makes the web view of a browser panel; empty where the build has none.
        BrowserView::ControllerFactory browserControllers;
    };

    // The object of the hazard map screen's presenter, which also holds its offline map download and flood layer
    // presenters.
    static constexpr const char* kHazardMapPresenterName = "HazardMapScenePresenter";
    // The top-menu entries, in menu-number order: the string keys of their buttons.
    static constexpr const char* kMenuEntries[] = {"Btn_Top_Flood", "Btn_Top_Landslide", "Btn_Top_Shelter"};
    // The labels of the top menu's language buttons, each in its own language, in the supported languages' order.
    static constexpr const char* kLanguageLabels[] = {"English", "中文", "한국어", "日本語"};

    AppScene(platform::Engine& engine, Services services);

    void Start();

    platform::Container& container() { return container_; }
    DesktopDevice& device() { return *device_; }

  private:
    HazardMapScenePresenter& BuildHazardMapScreen(Services& services,
                                                  const std::shared_ptr<DevicesServiceRepository>& devices,
                                                  std::shared_ptr<const SceneAlertDialog> alerts);
    void BuildZoneWarning(OverARMapUIWindow& overlay, HazardMapScenePresenter& presenter,
                          const std::shared_ptr<DevicesServiceRepository>& devices);

    platform::Engine& engine_;
    platform::Container container_;
    std::shared_ptr<DesktopDevice> device_;
    platform::Ref<platform::SceneObject> appObject_;
};

}  // namespace QUVO_Base

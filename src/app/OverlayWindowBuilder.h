#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hazard_data/OfferedFloodLayers.h"
#include "hazard_map_screen/BrowserView.h"
#include "hazard_map_screen/MenuBoxBarDefinitions.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Scene.h"
#include "platform/services/IWebRequestService.h"
#include "platform/services/RuntimePlatform.h"

namespace QUVO_Base {

// Builds the hazard map screen's overlay window, inactive: its camera and a screen canvas scaled to the width, the
// safe-area container holding the overlay controller, and in it the window area above the menu bar (the place
// label, the split buttons, the loading indicator, the legend, the time panel and the facility panel), one menu bar
// per bar definition over the bar's background, and the pop-up views on top: the offline map download panel, the
// flood layer screen, the browser panel and the two web views over it. Buttons carry the names scripts click.
class OverlayWindowBuilder {
  public:
    // The canvas is this many units wide at any window size; the parts standing on the menu bar follow its height
    // through the window's MenuBarHeightFit, which the screen connects to the split.
    static constexpr float kReferenceWidth = 960.0f;
    // The facility page below the localised resources.
    static constexpr const char* kRefugeInfoUrl = "{lang}/pages/{html}.html";
    // The labels of the time panel's toggles, by position.
    static constexpr const char* kTimeToggleKeys[] = {"Txt_Time_0", "Txt_Time_1", "Txt_Time_2"};

    struct Options {
        // Reads the legend pictures.
        std::shared_ptr<platform::IWebRequestService> web;
        OfferedFloodLayers floodLayers;
        // One bar each, in menu-number order.
        std::vector<MenuBoxBarDefinitions::Bar> menuBars;
        // Makes the platform's web view for the browser panel; empty: the panel shows no page.
        BrowserView::ControllerFactory createBrowserController;
        std::string packagedAssetsPath;
        platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux;
        // Opens an address in the system browser.
        std::function<void(const std::string&)> openUrl;
    };

    static OverARMapUIWindow& Build(platform::Scene& scene, Options options);
    // The bars of the packaged menu file, barCount of them; a file that cannot be read is an error line and gives
    // empty bars.
    static std::vector<MenuBoxBarDefinitions::Bar> ReadMenuBars(const std::string& packagedAssetsPath,
                                                                std::size_t barCount);
};

}  // namespace QUVO_Base

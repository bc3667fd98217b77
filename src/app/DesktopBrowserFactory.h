#pragma once

#include <functional>
#include <string>

#include "hazard_map_screen/BrowserView.h"

class QWindow;

namespace QUVO_Base {

// The web views of the desktop: QtWebEngine laid over the engine's window on the browser panel's screen area.
// In a build without QtWebEngine the panels get no web view, which is logged once.
class DesktopBrowserFactory {
  public:
    // Before the QApplication: what the web view needs set first.
    static void BeforeApplication();

    // Web views over host (none in a headless run: pages load unseen) on the given area's screen rectangle; a
    // relative page address is read in the packaged assets' folder, pages load no file from outside it, and a link
    // the user follows into a new window goes to openUrl (the system browser). Once per run: it logs how the web
    // view runs.
    static BrowserView::ControllerFactory Create(QWindow* host, const std::string& packagedAssetsPath,
                                                 std::function<void(const std::string&)> openUrl);
};

}  // namespace QUVO_Base

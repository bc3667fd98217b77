/*
 * These tests check two things about the desktop web view: where it sits over the engine window,
 * and what the app logs about Chromium's sandbox. The first runs in this process, moving a layout
 * area or resizing the window, running an engine frame and then polling until the Qt view reports
 * the expected rectangle. The second starts the built app as a child process with different
 * environments and reads the log it leaves behind.
 */
#include "app/DesktopBrowserFactory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/qt/GlWindow.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/webengine/QtWebEngineBrowserController.h"
#include "platform/qt/webengine/WebViewWait.h"

using namespace QUVO_Base;
using platform::RectTransform;
using platform::Vector2;

namespace {

// The web view lies on the browser panel's area of the engine window, whose screen counts from the lower left and
// Qt's window from the upper left.
TEST(DesktopBrowserFactory, TheWebViewCoversThePanelsAreaWhereverItMovesAndHowEverTheWindowIsSized) {
    // Goes before Ensure() because Qt WebEngine's process-wide set-up has to be in place before
    // the application object exists.
    DesktopBrowserFactory::BeforeApplication();
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "the web view needs an X display";
    platform::Engine engine;
    platform::GlWindow host(engine);
    host.resize(640, 480);
    host.show();
    // The window system applies sizes asynchronously, and the expected y values below are computed
    // from a screen height of 480.
    ASSERT_TRUE(testsupport::WebViewWait::Until([&] { return engine.screen().height() == 480; }));

    auto& canvas = RectTransform::Create(engine.scene(), "Canvas");
    canvas.sceneObject().AddComponent<platform::Canvas>();
    auto& area = RectTransform::Create(engine.scene(), "Page", &canvas);
    // With anchors and pivot at zero, the anchored position is the area's lower left corner
    // measured from the canvas's lower left, and the size delta is its full size.
    area.SetAnchorMin(Vector2::zero());
    area.SetAnchorMax(Vector2::zero());
    area.SetPivot(Vector2::zero());
    area.SetSizeDelta({200, 100});
    area.SetAnchoredPosition({40, 60});
    auto& object = RectTransform::Create(engine.scene(), "BrowserView", &canvas).sceneObject();
    // Kept inactive until the area and the controller factory are set, so that activation finds
    // both in place.
    object.SetActive(false);
    auto& panel = object.AddComponent<BrowserView>();
    panel.browserSize = &area;
    panel.createController = DesktopBrowserFactory::Create(&host, HAZARDMAP_SOURCE_DIR "/assets", {});
    object.SetActive(true);
    panel.SetVisibility(false);
    panel.SetVisibility(true);
    engine.RunFrame(0.02);

    auto* view = dynamic_cast<platform::QtWebEngineBrowserController*>(panel.browserCtrl());
    ASSERT_NE(view, nullptr);
    // Polls rather than compares once, because the view is shown and moved through Qt's event
    // loop. The rectangle is x, y from the top, width, height.
    const auto placedAt = [&](QRect expected) {
        return testsupport::WebViewWait::Until([&] { return view->IsShown() && view->Geometry() == expected; });
    };
    // The area's top edge is 60 + 100 = 160 above the bottom, so Qt's y is 480 - 160 = 320.
    EXPECT_TRUE(placedAt({40, 480 - 60 - 100, 200, 100})) << "at " << view->Geometry().y();

    area.SetAnchoredPosition({300, 200});
    engine.RunFrame(0.02);
    EXPECT_TRUE(placedAt({300, 480 - 200 - 100, 200, 100})) << "at " << view->Geometry().y();

    // A taller window keeps the area at its distance from the bottom.
    host.resize(640, 600);
    ASSERT_TRUE(testsupport::WebViewWait::Until([&] { return engine.screen().height() == 600; }));
    engine.RunFrame(0.02);
    // Only the window height changed, so y goes from 180 to 600 - 200 - 100 = 300.
    EXPECT_TRUE(placedAt({300, 600 - 200 - 100, 200, 100})) << "at " << view->Geometry().y();

    // Hiding leaves the panel without a controller, so the pointer held in view is not to be used
    // after this.
    panel.SetVisibility(false);
    EXPECT_EQ(panel.browserCtrl(), nullptr);
}

// Chromium's sandbox goes off by QTWEBENGINE_DISABLE_SANDBOX, set at all, or by the app itself for root; the run's
// log says once which, and says nothing while the sandbox is on.
TEST(DesktopBrowserFactory, TheLogSaysOnceWhyTheWebViewRunsWithoutChromiumsSandbox) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandbox-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string byEnvironment =
        "warning: Web view: QTWEBENGINE_DISABLE_SANDBOX is set, so Chromium's sandbox is off; it runs without one";
    const std::string asRoot =
        "info: Web view: running as root, where Chromium refuses its sandbox; it runs without one";
    // The first field is pasted into an env command: NAME=value sets the variable, even to an
    // empty value, and -u NAME removes it.
    const struct {
        const char* environment;
        std::vector<std::string> lines;
    } cases[] = {
        {"QTWEBENGINE_DISABLE_SANDBOX=1", {byEnvironment}},
        {"QTWEBENGINE_DISABLE_SANDBOX=", {byEnvironment}},
        // This test's own process set it, being root.
        {"-u QTWEBENGINE_DISABLE_SANDBOX", ::geteuid() == 0 ? std::vector{asRoot} : std::vector<std::string>{}},
    };
    // The runs share one log path and each comparison expects that run's lines alone, so the test
    // relies on the app starting its log afresh.
    for (const auto& c : cases) {
        const std::string command = "cd '" + dir.string() + "' && env " + c.environment +
                                    " '" HAZARDMAP_APP
                                    "' --headless --size 64x48 --frames 3 --data-dir data --log log.txt"
                                    " > out.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.environment;
        std::ifstream log(dir / "log.txt");
        std::vector<std::string> sandboxLines;
        for (std::string line; std::getline(log, line);) {
            // Collects every line that mentions the sandbox, so a repeated or additional message
            // fails the comparison as surely as a missing one.
            if (line.find("sandbox") != std::string::npos) sandboxLines.push_back(line);
        }
        EXPECT_EQ(sandboxLines, c.lines) << c.environment;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

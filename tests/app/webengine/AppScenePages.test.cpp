#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AppScene.h"
#include "app/DesktopBrowserFactory.h"
#include "app/ObjectPath.h"
#include "ar_view/support/DeviceFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/qt/GlWindow.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/webengine/QtWebEngineBrowserController.h"
#include "platform/qt/webengine/WebViewWait.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/MemorySettings.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

const std::string kSafeArea = "OverARMapUIWindow/Canvas/SafeArea";
const std::string kPanel = kSafeArea + "/PopUps/BrowserView";
const std::string kInfoButton = kSafeArea + "/WindowArea/IconNamePanelArea/IconNamePanel/Background/InfoButton";

// The application's scene in a window, with the web views laid over it as the app makes them, from the start window
// to the hazard map screen with the shelters shown.
class AppScenePagesTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("appscene-pages-" + std::to_string(::getpid()));
    std::shared_ptr<platform::CurlWebRequestService> web = std::make_shared<platform::CurlWebRequestService>();
    platform::Engine engine;
    std::unique_ptr<platform::GlWindow> host;
    std::unique_ptr<AppScene> scene;

    void SetUp() override {
        DesktopBrowserFactory::BeforeApplication();
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "the web view needs an X display";
        fs::create_directories(dir / "data");
        host = std::make_unique<platform::GlWindow>(engine);
        host->resize(640, 480);
        host->show();
        ASSERT_TRUE(testsupport::WebViewWait::Until([&] { return engine.screen().height() == 480; }));

        AppScene::Services services;
        services.packagedAssetsPath = HAZARDMAP_BUILD_DIR "/assets";
        services.persistentDataPath = (dir / "data").string();
        // Nothing answers there: the map fetches no tiles from the internet.
        services.deployment.tileServiceHost = "http://127.0.0.1:9";
        services.settings = std::make_shared<platform::MemorySettings>();
        services.web = web;
        services.systemInfo = std::make_shared<testsupport::FixedPlatformInfo>(platform::RuntimePlatform::Linux);
        services.hazardLayerIds = {1, 3};
        services.browserControllers = DesktopBrowserFactory::Create(host.get(), services.packagedAssetsPath, {});
        scene = std::make_unique<AppScene>(engine, std::move(services));
        scene->Start();
        Press("InitWindow/Canvas/NextButton");
        Press("TopMenuWindow/Canvas/MenuButtons/MenuButton0");
        // The screen is ready once the layers have loaded and the nearest shelter is chosen.
        ASSERT_TRUE(Until([&] { return ObjectPath::Find(engine.scene(), kInfoButton) != nullptr; }));
    }

    void TearDown() override {
        // The web view goes before the window it lies over.
        if (platform::SceneObject* panel = ObjectPath::Find(engine.scene(), kPanel)) {
            panel->GetComponent<BrowserView>()->SetVisibility(false);
        }
        scene.reset();
        host.reset();
        fs::remove_all(dir);
    }

    // Frames run while Qt's loop turns, as in the app.
    bool Until(const std::function<bool()>& condition) {
        return testsupport::WebViewWait::Until(condition, [this] {
            web->Wait(2);
            engine.RunFrame(1.0 / 30);
        });
    }

    // Once the button shows.
    void Press(const std::string& path) {
        ASSERT_TRUE(Until([&] { return ObjectPath::Find(engine.scene(), path) != nullptr; })) << path;
        ObjectPath::Find(engine.scene(), path)->GetComponent<platform::Button>()->onClick.Raise();
        engine.RunFrame(1.0 / 30);
    }

    platform::QtWebEngineBrowserController* WebView() {
        const platform::SceneObject* panel = ObjectPath::Find(engine.scene(), kPanel);
        return panel == nullptr ? nullptr
                                : dynamic_cast<platform::QtWebEngineBrowserController*>(
                                      panel->GetComponent<BrowserView>()->browserCtrl());
    }

    // The shown page's answer once it has loaded a page of this name and is shown over the panel.
    std::string ShownPage(const std::string& file, const std::string& script) {
        const std::string loaded = "document.readyState == 'complete' && location.pathname.endsWith('/" + file + "')";
        EXPECT_TRUE(Until([&] {
            auto* view = WebView();
            return view != nullptr && view->IsShown() && testsupport::WebViewWait::Eval(*view, loaded) == "true";
        })) << "no web view shows " << file;
        auto* view = WebView();
        return view == nullptr ? "" : testsupport::WebViewWait::Eval(*view, script).value_or("");
    }
};

TEST_F(AppScenePagesTest, TheSelectedShelterOpensItsPageWithItsTitleOverThePanel) {
    Press(kInfoButton);
    EXPECT_EQ(ShownPage("sample_shelter_school.html", "document.getElementById('facility-title').textContent"),
              "Sample Shelter A (sample data)");

    // Closed and opened again: a fresh web view.
    Press(kPanel + "/CloseButton");
    EXPECT_EQ(WebView(), nullptr);
    Press(kInfoButton);
    EXPECT_EQ(ShownPage("sample_shelter_school.html", "document.querySelectorAll('#facility-infos li').length"), "2");
}

TEST_F(AppScenePagesTest, TheMenusInformationItemOpensTheInformationPage) {
    Press(kSafeArea + "/MenuBoxBar0/Boxes/menuBox_tools");
    Press(kSafeArea + "/MenuBoxBar0/Boxes/menuBox_tools/menuItem_ShowBrowser_res\\/{lang}\\/information.html");
    EXPECT_EQ(ShownPage("information.html", "document.documentElement.lang"), "en");
}

}  // namespace

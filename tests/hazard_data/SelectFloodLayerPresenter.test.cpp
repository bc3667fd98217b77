/*
 * Drives the layer selection screen from a button press to an installed, registered and shown
 * flood layer, with a local HTTP server in place of the real one. The fixture publishes two
 * packages, builds the screen by hand and attaches the presenter to it; each test then raises a
 * button's click and pumps frames until a visible result appears. Outcomes are read from four
 * places: the progress panel, the repository, the recorded dialogs and the ids raised by the view.
 * Downloads advance only while Frame() is being called.
 */
#include "hazard_data/SelectFloodLayerPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hazard_data/HazardTestDb.h"
#include "hazard_data/support/TestZip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/RecordingDialogService.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUserPass = "Basic dXNlcjpwYXNz";  // user:pass

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screen as a layout builds it: a scrolling list whose content holds the layer buttons (two for layer 101,
// one for 102, and two whose names give no layer), and a progress panel with its label.
struct Screen {
    SelectFloodLayerView* view = nullptr;
    platform::SceneObject* progress = nullptr;
    platform::Text* label = nullptr;
    std::vector<platform::Button*> buttons;

    // The root stays inactive while the tree is built, so the view does not wake before its fields
    // are set. The order of the names fixes the indices used by the tests: 0 and 2 are layer 101,
    // 1 is layer 102.
    explicit Screen(platform::Scene& scene) {
        auto& root = scene.CreateObject("SelectFloodLayerView");
        root.SetActive(false);
        auto& list = scene.CreateObject("List", &root.transform());
        list.AddComponent<platform::RectTransform>();
        auto& scroll = list.AddComponent<platform::ScrollRect>();
        auto& content = scene.CreateObject("Content", &list.transform()).AddComponent<platform::RectTransform>();
        scroll.content = &content;
        for (const char* name : {"btn_DL_101", "btn_DL_102", "btn_DL_101", "btn_DL_-1", "btn_DL_river"}) {
            auto& object = scene.CreateObject(name, &content.transform());
            auto& button = object.AddComponent<platform::Button>();
            button.targetGraphic = &object.AddComponent<platform::Image>();
            buttons.push_back(&button);
        }
        progress = &scene.CreateObject("Progress", &root.transform());
        label = &scene.CreateObject("Label", &progress->transform()).AddComponent<platform::Text>();
        view = &root.AddComponent<SelectFloodLayerView>();
        view->scrollSelectLayer = &scroll;
        view->progressPanel = progress;
        view->txtDLProgress = label;
    }

    bool Installed(std::size_t button) const {
        // The installed mark is nothing but the colour of the button's graphic, so that colour is
        // what gets compared.
        return buttons[button]->targetGraphic->color == SelectFloodLayerView::kInstalledColor;
    }
    // Asks about the first button only; it stands for the whole list because clicks are blocked
    // through a canvas group above the buttons.
    bool ListTakesClicks() const { return platform::CanvasGroup::InteractableFor(buttons[0]->sceneObject()); }
};

// A layer server at /layers/db holding layer 101 (a good package) and 102 (not a ZIP), the repository of a data
// folder, and the screen with its presenter.
class SelectFloodLayerTest : public ::testing::Test {
  protected:
    // Declaration order matters: the repository is built from the folder's path and the screen
    // from the engine's scene. The engine is also destroyed before the web service and the folder,
    // which were declared earlier.
    hazardtest::TempFolder data;
    platform::LocalHttpServer server;
    platform::CurlWebRequestService web;
    platform::Engine engine;
    HazardLayerRepository repo{data.Path().string()};
    std::shared_ptr<platform::RecordingDialogService> dialogs = std::make_shared<platform::RecordingDialogService>();
    Screen screen{engine.scene()};
    SelectFloodLayerPresenter* presenter = nullptr;
    std::vector<int> shown;

    void SetUp() override {
        // This flag is static and outlives the fixture, so TearDown sets it back for the tests
        // that follow.
        PelmoLib::LogService::isDebugMode = true;
        const auto zip = data.Path() / "101.zip";
        testsupport::TestZip(zip.string()).File("101.db", hazardtest::HazardTestDb::FileBytes()).Close();
        server.Serve("/layers/db/101.zip", ReadFile(zip));
        server.Serve("/layers/db/101.zip.sha256", "1");
        server.Serve("/layers/db/102.zip", "not a zip archive");
        server.Serve("/layers/db/102.zip.sha256", "1");
        server.RequireAuthorization(kUserPass);
        screen.view->OnChangHazardLayer.Subscribe([this](HazardLayerId id) { shown.push_back(id.value()); });
        // The string tables are not loaded in these tests.
        testsupport::LogCapture::Current().ExpectError("GetString:");
    }
    void TearDown() override { PelmoLib::LogService::isDebugMode = false; }

    // The presenter gets its services and its view before Initialize. The view is then hidden and
    // shown again, so that the showing happens with the presenter already attached. A test that
    // needs an earlier installation has to create it before calling this.
    void StartPresenter(const std::string& password = "pass") {
        presenter = &engine.scene().CreateObject("Presenter").AddComponent<SelectFloodLayerPresenter>();
        presenter->Inject(repo, {web, data.Path().string()}, {server.Url("/layers"), "user", password}, dialogs);
        presenter->SetSelectFloodLayerView(screen.view);
        presenter->Initialize();
        screen.view->SetVisibility(false);
        screen.view->SetVisibility(true);
    }
    // An installation left by an earlier run, registered as the repository finds it at start.
    fs::path InstallEarlier() {
        const auto folder = fs::path(repo.GetExternalLayerDbPath(HazardLayerId(101)));
        fs::create_directories(folder);
        hazardtest::HazardTestDb((folder / "101.db").string());
        // The database file is written first, so the folder is already complete when the
        // repository is told about it.
        repo.AddExternalLayerDB(HazardLayerId(101), folder.string());
        return folder / "101.db";
    }
    // One turn of the main loop. It waits for network activity only while a request is running,
    // then lets the web service deliver its results, and last runs the engine frame that can react
    // to them.
    void Frame() {
        if (web.RunningCount() > 0) web.Wait(2);
        web.Update();
        engine.RunFrame(1.0 / 30);
    }
    // The condition is tested before each frame, so nothing runs if it already holds. The frame
    // limit turns a download that never ends into a failed assertion instead of a hang.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    // Judged by the panel's own active flag, which does not depend on whether the screen around it
    // is visible.
    bool Downloading() const { return screen.progress->activeSelf(); }
    bool Registered(int id) const { return repo.IsContainExternalLayerDB(HazardLayerId(id)); }
};

}  // namespace

TEST_F(SelectFloodLayerTest, OnlyButtonsNamedForALayerAreCollected) {
    StartPresenter();
    std::vector<int> ids;
    // Of the five buttons, two fall under 101 and one under 102. btn_DL_-1 and btn_DL_river give
    // no usable layer id and must not appear under any key.
    for (const auto& [id, buttons] : screen.view->hazardLayerBtns()) {
        ids.push_back(id);
        EXPECT_EQ(buttons.size(), id == 101 ? 2u : 1u) << id;
    }
    EXPECT_EQ(ids, (std::vector<int>{101, 102}));
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("btn_DL_river is not named btn_DL_<layer id>"));
}

TEST_F(SelectFloodLayerTest, AChosenLayerIsDownloadedInstalledRegisteredShownAndThenMarked) {
    StartPresenter();
    EXPECT_FALSE(Downloading());
    EXPECT_FALSE(screen.Installed(0));

    // This is the second button of layer 101. Buttons 0 and 2 must both be marked later, which
    // shows that marking goes by layer and not by the button pressed.
    screen.buttons[2]->onClick.Raise();
    EXPECT_TRUE(Downloading());
    EXPECT_FALSE(screen.ListTakesClicks());
    ASSERT_TRUE(FramesUntil([&] { return !shown.empty(); }));

    EXPECT_EQ(shown, std::vector<int>{101});
    EXPECT_TRUE(Registered(101));
    EXPECT_TRUE(fs::is_regular_file(data.Path() / "db/101/101.db"));
    EXPECT_FALSE(screen.view->Visibility()) << "the screen closes on the shown layer";
    EXPECT_TRUE(dialogs->shown.empty());
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.Header("Authorization"), kUserPass) << request.path;
    }

    // The screen closed itself when the layer was shown, so it is opened again to see the marks
    // and the unlocked list.
    screen.view->SetVisibility(true);
    EXPECT_FALSE(Downloading());
    EXPECT_TRUE(screen.ListTakesClicks());
    EXPECT_TRUE(screen.Installed(0));
    EXPECT_TRUE(screen.Installed(2));
    EXPECT_FALSE(screen.Installed(1));
}

TEST_F(SelectFloodLayerTest, AWrongPasswordShowsTheSurvivingInstallationOrAlerts) {
    // The presenter is created in the first pass and reused in the second. The second pass deletes
    // the db folder without telling the repository, yet expects layer 101 to be no longer
    // registered after the failed download.
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "with an earlier installation" : "without one");
        testsupport::LogCapture::Current().ExpectError("DBのダウンロードに失敗しました:");
        testsupport::LogCapture::Current().ExpectError("ExternaDB DL Error:");
        shown.clear();
        dialogs->shown.clear();
        fs::remove_all(data.Path() / "db");
        const fs::path db = earlier ? InstallEarlier() : fs::path();
        const std::string before = earlier ? ReadFile(db) : "";
        if (presenter == nullptr) {
            StartPresenter("wrong");
        }
        // Showing the surviving layer closes the screen in the first pass, so the second pass has
        // to open it again.
        screen.view->SetVisibility(true);

        screen.buttons[0]->onClick.Raise();
        // Waits on the progress panel because it closes in both passes, while the shown id and the
        // dialog each occur in only one of them.
        ASSERT_TRUE(FramesUntil([&] { return !Downloading(); }));

        EXPECT_TRUE(screen.ListTakesClicks());
        EXPECT_EQ(Registered(101), earlier);
        EXPECT_EQ(shown, earlier ? std::vector<int>{101} : std::vector<int>{});
        EXPECT_EQ(dialogs->shown.size(), earlier ? 0u : 1u);
        if (earlier) {
            EXPECT_EQ(ReadFile(db), before) << "nothing new is installed";
        } else {
            EXPECT_FALSE(fs::exists(data.Path() / "db/101"));
        }
    }
}

TEST_F(SelectFloodLayerTest, ABrokenPackageAlertsAndRegistersNothing) {
    testsupport::LogCapture::Current().ExpectError("DBの解凍に失敗しました:");
    // The unpacking failure is logged twice, the second time wrapped in the general download
    // error, so both lines are announced.
    testsupport::LogCapture::Current().ExpectError("ExternaDB DL Error:DBの解凍に失敗しました:");
    StartPresenter();
    screen.buttons[1]->onClick.Raise();
    ASSERT_TRUE(FramesUntil([&] { return !dialogs->shown.empty(); }));

    EXPECT_FALSE(Downloading());
    EXPECT_FALSE(Registered(102));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(screen.view->Visibility());
    // Hiding and showing gives the screen the chance to mark buttons again; the failed layer must
    // still be unmarked.
    screen.view->SetVisibility(false);
    screen.view->SetVisibility(true);
    EXPECT_FALSE(screen.Installed(1));
}

TEST_F(SelectFloodLayerTest, HidingTheScreenDuringADownloadLetsItFinishAndShowTheLayer) {
    // Replaces the answer registered in SetUp with one that is held back until ReleaseHeld, which
    // keeps the download pending for as long as the test needs.
    server.ServeHeld("/layers/db/101.zip", ReadFile(data.Path() / "101.zip"));
    StartPresenter();
    screen.buttons[0]->onClick.Raise();
    Frame();
    screen.view->SetVisibility(false);
    // The downloader already reports that it is idle although the server still holds the answer,
    // so this flag cannot be used to wait for the installation.
    EXPECT_FALSE(presenter->downloader()->isDownloading());

    server.ReleaseHeld();
    ASSERT_TRUE(FramesUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<int>{101});
    EXPECT_TRUE(Registered(101));
}

TEST_F(SelectFloodLayerTest, APendingDownloadOfADisposedPresenterRaisesNothing) {
    server.ServeHeld("/layers/db/101.zip", ReadFile(data.Path() / "101.zip"));
    StartPresenter();
    screen.buttons[0]->onClick.Raise();
    Frame();
    presenter->Dispose();
    server.ReleaseHeld();
    // Nothing is supposed to happen, so there is no condition to wait for. Sixty frames, two
    // seconds of engine time, give a late result the chance to show up.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Registered(101));
}

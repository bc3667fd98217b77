/*
 * Drives the cache download panel from button clicks to final outcome. The tests build the view by
 * hand, connect it to a presenter and a real cache service, and let that service fetch from a
 * local tile server. Each frame hands finished transfers to the service and then runs the engine,
 * until the presenter reports an outcome other than running. The checks cover labels, button
 * states, alerts, the size limit and the number of requests that reached the server.
 */
#include "base_map/TileMapCacheDownloadPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_map/support/TileCacheFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/testing/MemorySettings.h"
#include "platform/testing/RecordingDialogService.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;

namespace {

// The panel as the scene wires it: labels, two buttons with pictures and the area drop-down.
struct Panel {
    TileMapCacheDownloadView* view = nullptr;
    platform::Text* progress = nullptr;
    platform::Button* start = nullptr;
    platform::Button* cancel = nullptr;
    platform::Dropdown* area = nullptr;

    explicit Panel(platform::Scene& scene) {
        auto& root = scene.CreateObject("CacheDownloadView");
        // The panel is inactive while it is put together, so it does not show before its labels
        // and buttons are assigned.
        root.SetActive(false);
        const auto label = [&](const char* name) -> platform::Text& {
            return scene.CreateObject(name, &root.transform()).AddComponent<platform::Text>();
        };
        const auto button = [&](const char* name) -> platform::Button& {
            auto& object = scene.CreateObject(name, &root.transform());
            auto& picture = object.AddComponent<platform::Image>();
            auto& b = object.AddComponent<platform::Button>();
            // The view tints the button's target graphic, and the tests read that colour back, so
            // a button without a picture would not do.
            b.targetGraphic = &picture;
            return b;
        };
        view = &root.AddComponent<TileMapCacheDownloadView>();
        view->txtCacheProgress = progress = &label("Progress");
        view->txtFileSize = &label("Size");
        view->txtMaxDLFileSize = &label("Max");
        view->txtEstimate = &label("Estimate");
        view->btnCacheStart = start = &button("Start");
        view->btnCacheCancel = cancel = &button("Cancel");
        view->dropCacheArea = area = &scene.CreateObject("Area", &root.transform()).AddComponent<platform::Dropdown>();
        // The handlers copy the view pointer instead of capturing the Panel, so they do not depend
        // on where the Panel lives.
        area->onValueChanged.Subscribe([v = view](int index) { v->OnCacheAreaValueChanged(index); });
        start->onClick.Subscribe([v = view] { v->OnCacheStartBtnClicked(); });
        cancel->onClick.Subscribe([v = view] { v->OnCacheCancelBtnClicked(); });
    }
};

// The cache fixture is a base class and is therefore complete before the members below, among them
// the status and the presenter, are built.
class CacheDownloadPanelTest : public ::testing::Test, protected cachetest::TileCacheFixture {
  protected:
    platform::Engine engine;
    platform::MemorySettings settings;
    SceneStatusRepository status{settings, {static_cast<float>(kLon), static_cast<float>(kLat)}};
    std::shared_ptr<platform::RecordingDialogService> dialogs = std::make_shared<platform::RecordingDialogService>();
    Panel panel{engine.scene()};
    TileMapCacheDownloadPresenter& presenter =
        engine.scene().CreateObject("Presenter").AddComponent<TileMapCacheDownloadPresenter>();

    void SetUp() override {
        // The flag is static and outlives the test, which is why TearDown sets it back.
        PelmoLib::LogService::isDebugMode = true;
        // The services and the view are handed over before Initialize, so the presenter has both
        // when it starts.
        presenter.Inject(service, status, dialogs);
        presenter.SetTileMapCacheDownloadView(panel.view);
        presenter.Initialize();
        // The string tables are not loaded in these tests.
        testsupport::LogCapture::Current().ExpectError("GetString:");
        // Hidden at start, as every panel of the scene is, then shown.
        panel.view->SetVisibility(false);
        // Showing the panel after hiding it runs the opening steps that the tests rely on, such as
        // measuring the cache and choosing the default area.
        panel.view->SetVisibility(true);
    }
    void TearDown() override { PelmoLib::LogService::isDebugMode = false; }

    void Frame() {
        // Waits only while a transfer is running; an idle frame goes straight on. Update comes
        // before the engine frame so that the frame already sees the results.
        if (web->RunningCount() > 0) web->Wait(2);
        web->Update();
        engine.RunFrame(1.0 / 30);
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The frame limit turns a stuck download into a failed assertion instead of an endless
        // loop. The condition is asked once more at the end, so one met in the very last frame
        // counts.
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    bool RunToEnd() {
        // Returns at once if no download is running, so a test has to press start first.
        return FramesUntil([&] { return presenter.outcome() != TileMapCacheDownloadPresenter::Outcome::Running; });
    }
    int Requests() { return static_cast<int>(server.http().Requests().size()); }
    bool Idle() const { return panel.start->interactable() && !panel.cancel->interactable(); }
};

}  // namespace

TEST(TileMapCacheDownloadViewTest, SizesShowInMebibytesRoundedDown) {
    struct Case {
        std::int64_t bytes;
        float mib;
    };
    // 1677721 bytes are just under 1.6 MiB (1.6 * 1048576 = 1677721.6). Rounding to the nearest
    // tenth would show 1.6, rounding down gives 1.5.
    for (const Case c : {Case{0, 0.0f}, Case{1572864, 1.5f}, Case{1677721, 1.5f}, Case{209715200, 200.0f}}) {
        EXPECT_FLOAT_EQ(TileMapCacheDownloadView::MiB(c.bytes), c.mib) << c.bytes;
    }
}

TEST_F(CacheDownloadPanelTest, StartWithoutChoosingDownloadsTwoKilometres) {
    ServeArea(2);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(panel.progress->sceneObject().activeSelf()) << "no progress before a download";
    panel.view->OnCacheStartBtnClicked();
    EXPECT_FALSE(panel.start->interactable());
    EXPECT_EQ(panel.start->targetGraphic->color, TileMapCacheDownloadView::kUnusableTint);
    EXPECT_EQ(panel.cancel->targetGraphic->color, platform::Color::white());
    ASSERT_TRUE(FramesUntil([&] { return panel.progress->sceneObject().activeSelf(); }));
    // 1 / 83 is about 1.2 percent, shown as a whole number.
    EXPECT_EQ(panel.progress->text, "1 %") << "1 tile of 83";
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(presenter.outcome(), TileMapCacheDownloadPresenter::Outcome::Completed);
    EXPECT_EQ(Requests(), 83);
    EXPECT_EQ(panel.progress->text, "100 %");
    EXPECT_EQ(panel.view->cachefileSize(), service.cacheFileSize());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(dialogs->shown.size(), 0u);
}

TEST_F(CacheDownloadPanelTest, ReopeningThePanelChoosesTwoKilometresAgain) {
    // The list starts at 2 km, so index 2 stands for 4 km and the last index, 3, for 5 km.
    panel.area->SetValue(2);
    EXPECT_EQ(panel.view->cacheAreaKiloMeter(), 4);
    panel.view->OnCloseBtnClicked();
    panel.view->SetVisibility(true);
    EXPECT_EQ(panel.area->value(), 0);
    EXPECT_EQ(panel.view->cacheAreaKiloMeter(), 2);
    EXPECT_EQ(panel.area->options.size(), 4u);
    EXPECT_EQ(panel.area->options[3].text, "5km");
}

TEST_F(CacheDownloadPanelTest, ACacheAtTheLimitRefusesToStart) {
    cachetest::WriteFile(service.downloadFolderPath() + "/filler", {});
    // Resizing gives the file its full length without the test having to write that many bytes.
    std::filesystem::resize_file(service.downloadFolderPath() + "/filler",
                                 TileMapCacheDownloadPresenter::kMaxDownloadFileSize);
    // The panel measures the cache when it opens.
    panel.view->OnCloseBtnClicked();
    panel.view->SetVisibility(true);
    EXPECT_EQ(panel.view->cachefileSize(), TileMapCacheDownloadPresenter::kMaxDownloadFileSize);
    panel.view->OnCacheStartBtnClicked();
    // A few frames pass first, so that a request sent by mistake would have reached the server
    // before the count is read.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(panel.view->cachefileSize(), TileMapCacheDownloadPresenter::kMaxDownloadFileSize);
}

TEST_F(CacheDownloadPanelTest, ReachingTheLimitStopsTheDownload) {
    testsupport::LogCapture::Current().AllowAnyError();
    ServeArea(2);
    const auto tileBytes = static_cast<std::int64_t>(platform::LocalTileServer::TilePng(15, 0, 0).size());
    // The limit is three times the size of one sample tile, so it is reached after a handful of
    // tiles. The bound of ten requests below leaves room for tiles of slightly different size.
    presenter.maxDonwloadFileSize = 3 * tileBytes;
    panel.view->OnCacheStartBtnClicked();
    ASSERT_TRUE(RunToEnd());

    // Reaching the limit ends as a cancellation, not as a failure, but unlike closing the panel it
    // does raise an alert.
    EXPECT_EQ(presenter.outcome(), TileMapCacheDownloadPresenter::Outcome::Canceled);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("OnDLProgress:DLSize Max!!"));
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_LT(Requests(), 10);
    EXPECT_FALSE(panel.progress->sceneObject().activeSelf());
    EXPECT_TRUE(Idle());
}

TEST_F(CacheDownloadPanelTest, ClosingThePanelCancelsTheDownloadWithoutAnAlert) {
    testsupport::LogCapture::Current().AllowAnyError();
    ServeArea(2);
    panel.view->OnCacheStartBtnClicked();
    // Waits until something has been stored, so the panel is closed in the middle of a download
    // and not before it began.
    ASSERT_TRUE(FramesUntil([&] { return service.cacheFileSize() > 0; }));
    panel.view->OnCloseBtnClicked();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(presenter.outcome(), TileMapCacheDownloadPresenter::Outcome::Canceled);
    EXPECT_EQ(dialogs->shown.size(), 0u);
    // Fewer requests than the 83 tiles of the area show that the download really stopped early.
    EXPECT_LT(Requests(), 83);
}

TEST_F(CacheDownloadPanelTest, AFailedTileEndsInAnAlert) {
    testsupport::LogCapture::Current().ExpectError("StartDownload");
    testsupport::LogCapture::Current().ExpectError("Cache DL Error:");
    // Points the service at an address that refuses connections, so the first tile already fails.
    service.CreateTargetTileMapInfo("http://127.0.0.1:1/xyz/pale/{zoom}/{x}/{y}.png", "{zoom}", "{x}", "{y}");
    panel.view->OnCacheStartBtnClicked();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(presenter.outcome(), TileMapCacheDownloadPresenter::Outcome::Failed);
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(Idle());
}

TEST_F(CacheDownloadPanelTest, TheProgressShowsWholePercents) {
    // 42.6 must not round up to 43. A negative value is the signal to hide the label.
    panel.view->SetCachedProgress(42.6f);
    EXPECT_EQ(panel.progress->text, "42 %");
    panel.view->SetCachedProgress(-1);
    EXPECT_FALSE(panel.progress->sceneObject().activeSelf());
}

/*
 * Runs the whole app scene inside the test process and drives it frame by frame, pressing buttons
 * through their click events. Results are read from the object tree, the scene state, the stored
 * settings and the captured log. What the scene takes at its construction, such as stored
 * settings, refused permissions or a window size, has to be set before Build. After that a test
 * waits for the start window's button, and from there goes through the top menu to the hazard map
 * screen. Time passes only in the frames a test runs, so the number of frames before a check is
 * part of what it checks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppMainPresenter.h"
#include "app/AppScene.h"
#include "app/SceneAlertDialog.h"
#include "app/ScreenRectLocator.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/WindowSplitController.h"
#include "localisation/LocalizeResourceRepository.h"
#include "pelmolib/SoundController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/MemorySettings.h"
#include "platform/testing/RecordingAudioSource.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TilesetControl.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOverlay = "OverARMapUIWindow";
// Built from the constant above and used by the next one: strings at namespace scope in one file
// are initialised in the order they stand, so keep that order.
const std::string kSafeArea = std::string(kOverlay) + "/Canvas/SafeArea";
const std::string kTools = kSafeArea + "/MenuBoxBar0/Boxes/menuBox_tools";

// Fixes the language at English, so that the texts compared below do not depend on the machine the
// tests run on.
class EnglishSystem final : public platform::ISystemInfo {
  public:
    platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return {}; }
};

// The real scene in-process, on the packaged assets the build staged (or a copy without the database package),
// with settings in memory and a data folder of its own.
class SceneFlowTest : public ::testing::Test {
  protected:
    // The test's name and the process id keep tests that run side by side in separate processes
    // out of each other's folders. The name can be asked for here because GoogleTest sets the
    // current test before it constructs the fixture.
    fs::path dir = fs::temp_directory_path() /
                   ("sceneflow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));
    // Shared with the scene, so a test can store values before Build and read what the scene saved
    // afterwards, even when the scene's screen has ended.
    std::shared_ptr<platform::MemorySettings> settings = std::make_shared<platform::MemorySettings>();
    std::shared_ptr<platform::CurlWebRequestService> web = std::make_shared<platform::CurlWebRequestService>();
    // Declared before the scene, which is built on a reference to it: members are destroyed in
    // reverse order, so the engine outlasts the scene even without TearDown.
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<AppScene> scene;
    // Build copies this into the services, so a change made after Build does not reach the scene.
    QUVO_Base::DesktopDevice::Config device;

    void SetUp() override { fs::create_directories(dir / "data"); }
    void TearDown() override {
        // The scene goes first because it stands on the engine, and the folder is removed only
        // when both are gone.
        scene.reset();
        engine.reset();
        // The flag is static and would outlive this test, so it is put back for the next one in
        // the same process.
        PelmoLib::LogService::isDebugMode = false;
        fs::remove_all(dir);
    }

    // On the engine a test made first, if any.
    void Build(bool start = true, const std::string& assets = HAZARDMAP_BUILD_DIR "/assets") {
        if (!engine) {
            engine = std::make_unique<platform::Engine>();
        }
        AppScene::Services services;
        services.packagedAssetsPath = assets;
        services.persistentDataPath = (dir / "data").string();
        // Nothing answers there: the hazard map screen's map fetches no tiles from the internet.
        services.deployment.tileServiceHost = "http://127.0.0.1:9";
        services.settings = settings;
        services.web = web;
        services.systemInfo = std::make_shared<EnglishSystem>();
        services.device = device;
        // Only the local bundle is moved from. The settings and the web service were copied into
        // it as shared pointers, so the fixture and the scene go on using the same objects.
        scene = std::make_unique<AppScene>(*engine, std::move(services));
        // A test that needs nothing but the container's services can leave the start-up out, as
        // the permissions test does.
        if (start) {
            scene->Start();
        }
    }
    // Needs a scene from Build: the object and its component are dereferenced without a check.
    AppMainPresenter& App() const { return *engine->scene().Find("AppMain")->GetComponent<AppMainPresenter>(); }
    SceneStateType State() const { return App().SceneTransSvs()->CurrentSceneState(); }
    // Null means absent or hidden, and the tests use it for both: the start window's button cannot
    // be found until the initialisation is through.
    platform::SceneObject* Find(const std::string& path) const { return engine->scene().Find(path); }
    // The path must lead to a shown object with a button. Where it may take some frames to appear,
    // wait for it with RunUntil first.
    platform::Button& Button(const std::string& path) const { return *Find(path)->GetComponent<platform::Button>(); }
    // The condition is tested before each frame, so one that already holds runs no frame, and once
    // more after the loop, so the last frame counts too. The default of 600 frames at 1/30 s gives
    // the scene 20 seconds of its own time before the answer is false.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            web->Wait(2);
            engine->RunFrame(1.0 / 30);
        }
        return done();
    }
    // Press and release get a frame each, so the scene sees the key go down and come up again, and
    // two calls in a row are two separate presses. A call therefore also moves the scene on by two
    // frames.
    void PressKey(platform::KeyCode key) {
        engine->input().QueueKey(key, true);
        engine->RunFrame(1.0 / 30);
        engine->input().QueueKey(key, false);
        engine->RunFrame(1.0 / 30);
    }
    // From the start window, or the top menu, to the hazard map screen of the first entry.
    void EnterHazardMap() {
        // Any state but the top menu is taken for the start window. Called on the hazard map
        // screen, this would wait for a button that does not come and fail after the 600 frames.
        if (State() != SceneStateType::TopMenu) {
            // A failing ASSERT leaves only this method, not the test that called it.
            ASSERT_TRUE(RunUntil([&] { return Find("InitWindow/Canvas/NextButton") != nullptr; }));
            Button("InitWindow/Canvas/NextButton").onClick.Raise();
            // The start window's button takes effect in the next frame, so the top menu's buttons
            // can be pressed only after this one.
            engine->RunFrame(1.0 / 30);
        }
        Button("TopMenuWindow/Canvas/MenuButtons/MenuButton0").onClick.Raise();
        // The state has changed with the click already; these frames let the screen set itself up
        // before a test presses anything on it.
        engine->RunFrames(3, 1.0 / 30);
        ASSERT_EQ(State(), SceneStateType::HazardMap);
    }
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& line : testsupport::LogCapture::Current().Messages()) {
            // Searching backwards from position 0 can match only at the very start of the line,
            // which makes this a test for the prefix. The matches keep the order of the log, and
            // the checks of the state sequence rely on that.
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
};

}  // namespace

TEST_F(SceneFlowTest, StartsUpThroughTheStartWindowToTheTopMenuAndTheHazardMapAndBack) {
    Build();
    EXPECT_EQ(engine->targetFrameRate(), 30);
    EXPECT_EQ(State(), SceneStateType::Init);
    ASSERT_NE(Find("InitWindow"), nullptr);
    EXPECT_EQ(Find("InitWindow/Canvas/NextButton"), nullptr) << "hidden while the scene initialises";
    // Ten frames make a third of a second, still short of the half second the start-up waits.
    engine->RunFrames(10, 1.0 / 30);
    EXPECT_FALSE(App().IsSceneInitialized()) << "the start-up waits half a second before the database";

    ASSERT_TRUE(RunUntil([&] { return Find("InitWindow/Canvas/NextButton") != nullptr; }));
    EXPECT_TRUE(App().IsSceneInitialized());
    EXPECT_EQ(Lines("MainDB:").size(), 1u);
    EXPECT_EQ(Lines("ChangeSceneState:"), (std::vector<std::string>{"ChangeSceneState:Init"}));

    // Initialising again does nothing: no second database install.
    App().SceneInitialize();
    App().Initialize();
    // Thirty frames are a full second, twice the start-up's wait, so an initialisation begun anew
    // would have had the time to reach the database.
    engine->RunFrames(30, 1.0 / 30);
    EXPECT_EQ(Lines("MainDB:").size(), 1u);
    EXPECT_EQ(Lines("ChangeSceneState:").size(), 1u);

    Button("InitWindow/Canvas/NextButton").onClick.Raise();
    EXPECT_EQ(State(), SceneStateType::Init) << "the change waits for the next frame";
    engine->RunFrame(1.0 / 30);
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    EXPECT_EQ(Find("InitWindow"), nullptr);
    ASSERT_NE(Find("TopMenuWindow"), nullptr);
    engine->RunFrames(3, 1.0 / 30);
    EXPECT_EQ(State(), SceneStateType::TopMenu) << "InitSceneEnded runs once";

    // The button's number is that of the menu bar it brings: MenuButton2 shows MenuBoxBar2, and
    // MenuBoxBar0 must stay out of sight.
    Button("TopMenuWindow/Canvas/MenuButtons/MenuButton2").onClick.Raise();
    // Unlike the start window's button, this one changes the state within the click, so no frame
    // runs before the check.
    EXPECT_EQ(State(), SceneStateType::HazardMap);
    EXPECT_EQ(Find("TopMenuWindow"), nullptr);
    ASSERT_NE(Find(kOverlay), nullptr);
    engine->RunFrames(3, 1.0 / 30);
    EXPECT_NE(Find(std::string(kOverlay) + "/Canvas/SafeArea/MenuBoxBar2"), nullptr) << "the entry's own menu bar";
    EXPECT_EQ(Find(std::string(kOverlay) + "/Canvas/SafeArea/MenuBoxBar0"), nullptr);

    // The menu's top button, and on the desktop the back key, return to the top menu.
    Button(std::string(kOverlay) + "/Canvas/SafeArea/MenuBoxBar2/Boxes/menuBox_top").onClick.Raise();
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    EXPECT_NE(Find("TopMenuWindow"), nullptr);
    EXPECT_EQ(Find(kOverlay), nullptr);
    Button("TopMenuWindow/Canvas/MenuButtons/MenuButton0").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    EXPECT_EQ(State(), SceneStateType::HazardMap);
    PressKey(platform::KeyCode::Escape);
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    PressKey(platform::KeyCode::Escape);
    EXPECT_EQ(State(), SceneStateType::TopMenu) << "off the screen the back key does nothing";
    // The whole history in order: six entries, with none added by the second back key, which was
    // pressed in the top menu.
    EXPECT_EQ(Lines("ChangeSceneState:"),
              (std::vector<std::string>{"ChangeSceneState:Init", "ChangeSceneState:TopMenu",
                                        "ChangeSceneState:HazardMap", "ChangeSceneState:TopMenu",
                                        "ChangeSceneState:HazardMap", "ChangeSceneState:TopMenu"}));
    // The settings began empty and the fallbacks differ from the expected values, so a key that
    // was not saved fails here instead of passing by its default.
    EXPECT_EQ(settings->GetFloat("lon", 0), 139.84734f) << "leaving the hazard map screen saves the status";
    EXPECT_EQ(settings->GetInt("isGpsOn", -1), 0);
}

// The alert is modal: as on a phone, the back key does not leave the screen from under it.
TEST_F(SceneFlowTest, TheBackKeyLeavesTheScreenOnlyOnceAnOpenAlertIsAnswered) {
    Build();
    EnterHazardMap();
    // The group has to be unfolded, and a frame run, before its items can be pressed.
    Button(kTools).onClick.Raise();
    engine->RunFrame(1.0 / 30);
    Button(kTools + "/menuItem_DeleteCacheMap").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    // The button used to answer this alert is called Button1, while the alert for a missing
    // database has one called plainly Button.
    const std::string alert = std::string(SceneAlertDialog::kObjectName) + "/Canvas/Shade/Panel/";
    ASSERT_NE(Find(alert + "Button1"), nullptr);

    PressKey(platform::KeyCode::Escape);
    EXPECT_EQ(State(), SceneStateType::HazardMap);
    ASSERT_NE(Find(alert + "Button1"), nullptr);
    Button(alert + "Button1").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    PressKey(platform::KeyCode::Escape);
    EXPECT_EQ(State(), SceneStateType::TopMenu);
}

// Every press of a menu box or of one of its items plays the button sound, in each bar the start-up built; a tap on
// the background that folds a group is no press of the menu.
TEST_F(SceneFlowTest, MenuPressesPlayTheButtonSound) {
    using PelmoLib::Views::SoundController;
    Build();
    ASSERT_TRUE(RunUntil([&] { return Find("InitWindow/Canvas/NextButton") != nullptr; }));
    const auto sound = std::make_shared<platform::RecordingAudioSource>();
    // Set once the start-up is through, so that from here on the recording source gets the sounds.
    // One clip is given for the button sound, so each press must add exactly this file name.
    SoundController::Initialize(sound, {{SoundController::AudioType::SE_BtnDef, {"sounds/click.wav"}}});
    Button("InitWindow/Canvas/NextButton").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    EXPECT_TRUE(sound->played.empty()) << "the start window's button is no menu box";
    Button("TopMenuWindow/Canvas/MenuButtons/MenuButton0").onClick.Raise();
    engine->RunFrames(3, 1.0 / 30);
    ASSERT_EQ(State(), SceneStateType::HazardMap);

    const std::string bar = std::string(kOverlay) + "/Canvas/SafeArea/MenuBoxBar0";
    Button(bar + "/Boxes/menuBox_map").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    Button(bar + "/Boxes/menuBox_map/menuItem_ChangeMap_Photo").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    EXPECT_EQ(sound->played, (std::vector<std::string>{"sounds/click.wav", "sounds/click.wav"}));
    Button(bar + "/Boxes/menuBox_map").onClick.Raise();
    platform::PointerEventData tap;
    Find(bar + "/Background")->GetComponent<platform::EventTrigger>()->OnPointerClick(tap);
    // The box and its item made two, and unfolding the box again makes three; the tap on the
    // background adds none.
    EXPECT_EQ(sound->played.size(), 3u);

    // No frame is needed between these two presses, because the top box brings the top menu back
    // within its own click.
    Button(bar + "/Boxes/menuBox_top").onClick.Raise();
    Button("TopMenuWindow/Canvas/MenuButtons/MenuButton2").onClick.Raise();
    engine->RunFrames(3, 1.0 / 30);
    // The fifth sound: three from before, one from the top box of bar 0 and one from this box. The
    // top menu's button pressed in between is silent.
    Button(std::string(kOverlay) + "/Canvas/SafeArea/MenuBoxBar2/Boxes/menuBox_top").onClick.Raise();
    EXPECT_EQ(sound->played.size(), 5u) << "the top boxes of both bars";
}

// As a phone's back key: each press closes the pop-up on top, as its own close button does, and only with none left
// does it leave the screen.
TEST_F(SceneFlowTest, TheBackKeyClosesTheOpenPopUpsFromTheTopBeforeItLeavesTheScreen) {
    const std::string popUps = kSafeArea + "/PopUps";
    const std::string download = popUps + "/Dialog/TileMapCacheDownloadView";
    const std::string floodLayers = popUps + "/Dialog/SelectFloodLayerView";
    const std::string browser = popUps + "/BrowserView";
    const std::string about = popUps + "/Dialog/AboutDataPanel";
    const std::string nearby = popUps + "/Dialog/NearbyFacilitiesPanel";
    // The background shows only while a group is unfolded, so finding it stands for an open group.
    const std::string group = kSafeArea + "/MenuBoxBar0/Background";
    const std::string aboutButton = kSafeArea + "/WindowArea/HazardLegend/AboutDataButton";
    const std::string nearbyButton = kSafeArea + "/WindowArea/IconNamePanelArea/IconNamePanel/Background/NearbyButton";
    // Once the button shows: the layers' panels show theirs once the layers have loaded.
    const auto press = [this](const std::string& button) {
        ASSERT_TRUE(RunUntil([&] { return Find(button) != nullptr; })) << button;
        Button(button).onClick.Raise();
        engine->RunFrame(1.0 / 30);
    };
    // The tools group's item whose name begins so.
    const auto choose = [this, press](const std::string& item) {
        press(kTools);
        const platform::Transform& box = Find(kTools)->transform();
        for (std::size_t i = 0; i < box.childCount(); ++i) {
            // The names may go on after the given part, so only the beginning is compared. Every
            // child that fits is pressed, so the beginning has to be long enough to fit a single
            // item.
            if (box.GetChild(i).sceneObject().name.starts_with(item)) {
                box.GetChild(i).sceneObject().GetComponent<platform::Button>()->onClick.Raise();
            }
        }
        engine->RunFrame(1.0 / 30);
    };
    // One way to open something over the screen. Each case ends in the top menu, which is where
    // EnterHazardMap takes up the next one.
    struct Case {
        const char* name;
        std::function<void()> open;
        // From the top down.
        std::vector<std::string> shown;
    } const cases[] = {
        {"the download panel", [&] { choose("menuItem_DownloadCacheMap"); }, {download}},
        {"the flood layer screen", [&] { choose("menuItem_AllCustomCode_selectFloodLayer"); }, {floodLayers}},
        {"the browser panel", [&] { choose("menuItem_ShowBrowser_"); }, {browser}},
        {"an unfolded group", [&] { press(kTools); }, {group}},
        {"about this data", [&] { press(aboutButton); }, {about}},
        {"the nearby list", [&] { press(nearbyButton); }, {nearby}},
        {"a group unfolded under the download panel",
         [&] {
             // The group is unfolded after the panel was opened, yet lies under it: the back key
             // goes by what is on top, not by what was opened last.
             choose("menuItem_DownloadCacheMap");
             press(kTools);
         },
         {download, group}},
    };
    // The scene gets no web views here: the browser panel shows empty and says why.
    testsupport::LogCapture::Current().ExpectError("CreateBrowserController:no web view can be made here");
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterHazardMap();
        c.open();
        // Each turn first makes sure that everything not yet closed still shows, then presses
        // once. With {download, group} the first press must take only the panel away, as the
        // second turn looks for the group before its own press closes it.
        for (std::size_t closed = 0; closed < c.shown.size(); ++closed) {
            for (std::size_t i = closed; i < c.shown.size(); ++i) {
                ASSERT_NE(Find(c.shown[i]), nullptr) << c.shown[i] << " is not open";
            }
            PressKey(platform::KeyCode::Escape);
            EXPECT_EQ(State(), SceneStateType::HazardMap);
            EXPECT_EQ(Find(c.shown[closed]), nullptr) << c.shown[closed] << " stays open";
        }
        // The list is used up, so this press has to leave the screen: {download, group} takes
        // three presses in all.
        PressKey(platform::KeyCode::Escape);
        EXPECT_EQ(State(), SceneStateType::TopMenu);
    }
}

TEST_F(SceneFlowTest, AMissingDatabasePackageShowsTheAlertOnceAndTheStartGoesOn) {
    auto& log = testsupport::LogCapture::Current();
    log.ExpectError("InitializeHazardLayerDB:");
    log.ExpectError("DBのダウンロードに失敗しました");
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    // Copies the staged assets entry by entry and leaves out the database folder, so the shared
    // original stays whole for the other tests. The copy lies in the test's own folder and goes
    // with it in TearDown.
    for (const auto& entry : fs::directory_iterator(HAZARDMAP_BUILD_DIR "/assets")) {
        if (entry.path().filename() != "db") {
            fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    Build(true, assets.string());
    // The button shows in spite of the failure: a missing package must not hold the start-up back.
    ASSERT_TRUE(RunUntil([&] { return Find("InitWindow/Canvas/NextButton") != nullptr; }));
    EXPECT_EQ(Lines("InitializeHazardLayerDB:").size(), 1u);
    ASSERT_NE(Find(SceneAlertDialog::kObjectName), nullptr);
    EXPECT_EQ(Find("AlertDialog/Canvas/Shade/Panel/Message")->GetComponent<platform::Text>()->text,
              "The hazard map data could not be prepared. Some layers may not be shown.");
    Button("AlertDialog/Canvas/Shade/Panel/Button").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    EXPECT_EQ(Find(SceneAlertDialog::kObjectName), nullptr);
    // The windows', the map's two (its controls and its facility icons), the camera view's two (its facility icons
    // and its panel) and the debug console's: no alert's.
    EXPECT_EQ(engine->scene().FindObjectsOfType<platform::Canvas>(true).size(), 8u) << "one alert, closed";
}

TEST_F(SceneFlowTest, TheMapStartsAtTheStoredStatusOnlyWhileTheScreenShowsAndReportsIntoTheStatus) {
    settings->SetFloat("lon", 135.5f);
    settings->SetFloat("lat", 34.7f);
    // Below the map's lowest zoom on purpose: the map has to raise it to 8 and hand the corrected
    // value back to the status.
    settings->SetFloat("zoom", 5);
    Build();
    ASSERT_TRUE(RunUntil([&] { return Find("InitWindow/Canvas/NextButton") != nullptr; }));
    EXPECT_EQ(Find("MapWindow"), nullptr);
    EXPECT_EQ(Find("TileMap"), nullptr) << "the map rests while its window is hidden";
    Button("InitWindow/Canvas/NextButton").onClick.Raise();
    engine->RunFrame(1.0 / 30);
    Button("TopMenuWindow/Canvas/MenuButtons/MenuButton0").onClick.Raise();
    // The menu bar takes the stored base map a moment after the start.
    engine->RunFrames(4, 1.0 / 30);

    ASSERT_NE(Find("MapWindow"), nullptr);
    // Kept as a reference because Find no longer answers for the map once the screen has ended,
    // while the last check still reads its position. The object is hidden then, not destroyed.
    auto& map = *Find("TileMap")->GetComponent<platform::TileMap>();
    // The settings hold floats, so the expected latitude is 34.7f widened to double, which is not
    // the same number as 34.7. The longitude 135.5 is exact in both types.
    EXPECT_EQ(map.position(), glm::dvec2(135.5f, 34.7f));
    EXPECT_EQ(map.mapType(), "quvo.chiriin");
    SceneStatusRepository& status = *scene->container().Resolve<AppServiceRepository>()->SceneStatusRepo();
    EXPECT_EQ(map.floatZoom(), 8.0f) << "the map's lowest zoom";
    EXPECT_EQ(status.mapZoom().Value(), 8.0f) << "the zoom the map corrected flows back into the status";

    // What the map reports is what the status saves when the screen ends.
    map.SetPosition({136.25, 35.5});
    // The new position and zoom have exact float values, so they come through the status and the
    // settings unrounded and can be compared for equality.
    map.SetFloatZoom(12);
    // The setters are called directly, so the event is raised by hand, and a frame runs before the
    // status is read.
    map.control()->OnMapZoom.Raise();
    engine->RunFrame(1.0 / 30);
    EXPECT_EQ(status.CurrentLocation().Value(), platform::Vector2(136.25f, 35.5f));
    EXPECT_EQ(status.mapZoom().Value(), 12.0f);
    App().hazardMapScenePresenter->OnSceneEndRequest.Raise();
    EXPECT_EQ(Find("TileMap"), nullptr);
    EXPECT_EQ(settings->GetFloat("lon", 0), 136.25f);
    EXPECT_EQ(settings->GetFloat("zoom", 0), 12.0f);

    // Off the screen the status no longer moves the map.
    status.CurrentLocation().SetValue({140.0f, 36.0f});
    EXPECT_EQ(map.position(), glm::dvec2(136.25, 35.5));
}

// A window resized while the screen shows: in the frame that first has the new size, the window cameras, the map's
// fit to its camera and the menu bar are laid out for it, as in a window started at that size, in every mode.
TEST_F(SceneFlowTest, AResizedWindowLaysTheScreenOutAgainInTheSameFrame) {
    const auto pixels = [this](const std::string& path) {
        const std::optional<platform::Rect> rect = ScreenRectLocator::Find(*Find(path));
        // If no rectangle is found, a place at -1 without size fails the checks below, where
        // reading the empty optional would be undefined.
        return rect.value_or(platform::Rect(-1.0f, -1.0f, 0.0f, 0.0f));
    };
    // The engine is made here so that the window has its size before the scene is built; Build
    // then takes this engine instead of making one.
    engine = std::make_unique<platform::Engine>();
    engine->screen().SetSize(1280, 720);
    Build();
    EnterHazardMap();
    WindowSplitController& split = *App().hazardMapScenePresenter->windowSplitCtrl;
    // The cases follow on from each other. Starting at 1280x720, every resize turns a wide window
    // into a tall one or a tall one into a wide one, so a layout left over from the size before
    // does not fit the checks.
    struct Case {
        WindowSplitType mode;
        int width, height;
    } const cases[] = {
        {WindowSplitType::Full_Map, 720, 1280},     {WindowSplitType::Full_Map, 1600, 900},
        {WindowSplitType::Split_AR_Map, 900, 1400}, {WindowSplitType::Split_AR_Map, 1280, 720},
        {WindowSplitType::Full_AR, 720, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in mode " +
                     std::to_string(static_cast<int>(c.mode)));
        split.overlayARMapUIWindow->OnChangeWindowSplit.Raise(c.mode);
        // The new mode settles at the old size first. The one frame after SetSize then has the
        // whole layout for the new size to do; a second frame there would hide a layout that comes
        // late.
        engine->RunFrames(2, 1.0 / 30);
        engine->screen().SetSize(c.width, c.height);
        engine->RunFrame(1.0 / 30);

        const auto width = static_cast<float>(c.width), height = static_cast<float>(c.height);
        // The function gives the bar's height as a share of the window's, so it is multiplied back
        // into pixels. With a share of a fifth, a window 900 high has a bar of 180 pixels and
        // leaves 0.8 of the height to the views.
        const float bar = WindowSplitController::MenuBoxBarHeightFor(width, height) * height;
        const float views = (height - bar) / height;
        // Camera rectangles are shares of the window counted from its bottom edge, where the bar
        // stands, so the views begin at the bar's own share, 1 - views.
        EXPECT_EQ(split.overlayARMapUIWindow->WindowCamera()->rect, platform::Rect(0, 1 - views, 1, views));
        EXPECT_EQ(split.arWindow->WindowCamera()->rect, platform::Rect(0, 1 - views, 1, views));
        const platform::Rect barRect = pixels(kSafeArea + "/MenuBarBackground");
        EXPECT_NEAR(barRect.y, 0.0f, 0.5f);
        EXPECT_NEAR(barRect.height, bar, 0.5f);
        EXPECT_NEAR(barRect.width, width, 0.5f);
        EXPECT_NEAR(pixels(kSafeArea + "/WindowArea").y, bar, 0.5f) << "the views stand on the bar";
        const platform::Rect box = pixels(kSafeArea + "/MenuBoxBar0/Boxes/menuBox_top");
        EXPECT_GE(box.y, 0.0f);
        EXPECT_LE(box.y + box.height, bar + 0.5f) << "the boxes stay in the bar";
        EXPECT_GT(box.height, bar / 2) << "the boxes fill the bar";
        // With the camera view alone there is no map view to measure.
        if (c.mode != WindowSplitType::Full_AR) {
            const platform::Camera& map = *split.mapWindow->WindowCamera();
            // In the split the map gets the lower half of the area above the bar: it starts at the
            // same height as before and is half as high.
            const float mapShare = c.mode == WindowSplitType::Split_AR_Map ? views / 2 : views;
            EXPECT_EQ(map.rect, platform::Rect(0, 1 - views, 1, mapShare));
            // The orthographic size is half the height a camera sees, so half the pixel height
            // makes a unit a pixel: a view 720 pixels high needs 360.
            EXPECT_FLOAT_EQ(map.orthographicSize, map.pixelRect().height / 2) << "one unit a pixel";
            EXPECT_EQ(Find("TileMap")->GetComponent<platform::TilesetControl>()->mapPixelSize,
                      platform::Vector2(map.pixelRect().width, map.pixelRect().height));
        }
    }
}

TEST_F(SceneFlowTest, TheDesktopGrantsWhatItsCommandLineDoesNotRefuse) {
    // Has to stand before Build, which hands the list of refusals to the scene.
    device.denied = {platform::DevicePermission::Camera};
    Build(false);
    const auto permissions = scene->container().Resolve<platform::IPermissions>();
    EXPECT_FALSE(permissions->IsGranted(platform::DevicePermission::Camera));
    // Granted without having been asked for: what is not on the list of refusals needs no request.
    EXPECT_TRUE(permissions->IsGranted(platform::DevicePermission::Location));
    permissions->Request(platform::DevicePermission::Camera);
    EXPECT_FALSE(permissions->IsGranted(platform::DevicePermission::Camera)) << "asking again changes nothing";
}

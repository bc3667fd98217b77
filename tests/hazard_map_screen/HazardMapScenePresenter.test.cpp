#include "hazard_map_screen/HazardMapScenePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hazard_map_screen/ScreenTestScene.h"
#include "layer_presentation/CoordinateUtils.h"
#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/SceneObject.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using platform::RuntimePlatform;
using platform::Vector2;
using screentest::ScreenTestScene;
using testsupport::LogCapture;

namespace {

// Longitude in x, latitude in y. It has to differ from the scene's start point, or the checks for
// a move would pass with nothing moved.
const Vector2 kElsewhere{139.85f, 35.75f};

// Builds each id in place from its number; order and duplicates are kept, and an empty list gives
// an empty vector.
std::vector<HazardLayerId> Ids(std::initializer_list<int> values) {
    std::vector<HazardLayerId> ids;
    for (int value : values) ids.emplace_back(value);
    return ids;
}

// Call it before the scene is built, so that the expectation is in place whenever the map logs its
// error.
void ExpectQuietMap() {
    // The map has no tile host in these tests and says so with a text the test tables lack.
    LogCapture::Current().ExpectError("Txt_Map_Offline");
}

// A started screen, its menu bar set from the stored status.
std::unique_ptr<ScreenTestScene> StartedScreen(RuntimePlatform runtime = RuntimePlatform::Linux) {
    ExpectQuietMap();
    auto f = std::make_unique<ScreenTestScene>(runtime);
    f->Setup();
    f->Start();
    // The menu bar takes the stored status only after a short delay, which these three frames
    // cover; with fewer, a test could meet the bar halfway through its setup.
    f->Frames(3);
    return f;
}

// Returns once the query has been answered, so a later isDbLoading() of true belongs to the step
// under test and not to this preparation.
void ShowLayers(ScreenTestScene& f, std::initializer_list<int> ids) {
    f.overlay().OnChangAllHazardLayers.Raise(Ids(ids));
    f.AwaitLayerUpdate();
}

// The text of a string key in the tables loaded; every key the screen's alerts use has one.
std::string Text(const char* key) {
    // Without the check for empty, a missing key could give a blank on both sides of a comparison
    // and let it pass. It is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    const std::string text = PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key);
    EXPECT_FALSE(text.empty()) << key;
    return text;
}

bool Active(const platform::Component& component) { return component.sceneObject().activeInHierarchy(); }

// Looks the group up by name and reads its own flag. A missing group also gives false, so a test
// that expects hidden areas should first assert that they were shown.
bool MapAreasShown(ScreenTestScene& f) {
    const platform::Transform* areas = f.mapWindow->hazardAreaContainer->transform().Find("areaGrp");
    return areas != nullptr && areas->sceneObject().activeSelf();
}

}  // namespace

// Walks a table with one row per event. Each row prepares a fresh screen, raises the event and
// checks its effect. An ASSERT inside a step ends that step alone; the later steps of the row
// still run.
TEST(HazardMapScenePresenterTest, EachEventOfTheWiringTableHasItsEffect) {
    using Step = std::function<void(ScreenTestScene&)>;
    // The event text serves only as the trace of a failure; the three steps run in the order in
    // which they are declared.
    struct Row {
        const char* event;
        Step prepare;
        Step raise;
        Step check;
    };
    const Step nothing = [](ScreenTestScene&) {};
    // Turning the switch on must start the service exactly once, which is asserted here so that
    // the rows using this step begin from a known state.
    const Step positioningOn = [](ScreenTestScene& f) {
        f.status().isGpsOn().SetValue(true);
        ASSERT_EQ(f.devices.location->starts, 1);
        // Set by hand, so that a status of Stopped in the check can only come from the event the
        // row raises.
        f.devices.location->status = platform::LocationServiceStatus::Running;
    };
    const Row rows[] = {
        {"ARWindow.OnAddCameraRotation", nothing,
         [](ScreenTestScene& f) {
             // The two turns add up per axis: 3 + 1 = 4 and 4 - 1 = 3, with the third axis left at
             // 0. Keeping just the last one would give (1, -1, 0).
             f.arWindow->OnAddCameraRotation.Raise({3, 4});
             f.arWindow->OnAddCameraRotation.Raise({1, -1});
         },
         [](ScreenTestScene& f) { EXPECT_EQ(f.presenter->manualRotation(), platform::Vector3(4, 3, 0)); }},
        {"MapWindow.OnLocationChanged",
         [](ScreenTestScene& f) {
             // A manual turn that is not zero, so that the zero read afterwards proves the change
             // of location dropped it.
             f.arWindow->OnAddCameraRotation.Raise({3, 4});
         },
         [](ScreenTestScene& f) { f.mapWindow->OnLocationChanged.Raise(kElsewhere); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().CurrentLocation().Value(), kElsewhere);
             EXPECT_EQ(f.mapWindow->tileMapCtrl->Location(), kElsewhere);
             EXPECT_EQ(f.presenter->manualRotation(), platform::Vector3::zero());
         }},
        {"MapWindow.OnZoomChanged", nothing, [](ScreenTestScene& f) { f.mapWindow->OnZoomChanged.Raise(15); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().mapZoom().Value(), 15);
             EXPECT_EQ(f.mapWindow->Zoom(), 15);
         }},
        {"MapWindow.OnOperationChanged(true)",
         [](ScreenTestScene& f) {
             ShowLayers(f, {1});
             // Guards the row: MapAreasShown also answers false when there is no group, so the
             // hiding means something only if the areas were visible before.
             ASSERT_TRUE(MapAreasShown(f));
         },
         [](ScreenTestScene& f) { f.mapWindow->OnOperationChanged.Raise(true); },
         [](ScreenTestScene& f) {
             EXPECT_FALSE(MapAreasShown(f)) << "the layers hide while operated";
             EXPECT_FALSE(f.overlay().isDbLoading()) << "and nothing is queried until the release";
         }},
        {"MapWindow.OnOperationChanged(false)", [](ScreenTestScene& f) { ShowLayers(f, {1}); },
         [](ScreenTestScene& f) { f.mapWindow->OnOperationChanged.Raise(false); },
         [](ScreenTestScene& f) {
             // The release alone starts the query, with no earlier press in this row; the loading
             // flag falls again when the answer is in.
             EXPECT_TRUE(f.overlay().isDbLoading());
             f.AwaitLayerUpdate();
             EXPECT_FALSE(f.overlay().isDbLoading());
         }},
        {"overlay.OnResetLocation",
         [positioningOn](ScreenTestScene& f) {
             positioningOn(f);
             // Moves away from the start first; otherwise the return to the start point could not
             // be told from doing nothing.
             f.status().CurrentLocation().SetValue(kElsewhere);
         },
         [](ScreenTestScene& f) { f.overlay().OnResetLocation.Raise(); },
         [](ScreenTestScene& f) {
             // Going back switches positioning off as well, since the next fix would otherwise
             // overwrite the location just restored.
             EXPECT_FALSE(f.status().isGpsOn().Value());
             EXPECT_EQ(f.devices.location->status, platform::LocationServiceStatus::Stopped);
             EXPECT_EQ(f.status().CurrentLocation().Value(), Vector2(ScreenTestScene::kLon, ScreenTestScene::kLat));
         }},
        {"overlay.OnGotoLocation", positioningOn,
         [](ScreenTestScene& f) { f.overlay().OnGotoLocation.Raise(kElsewhere); },
         [](ScreenTestScene& f) {
             EXPECT_FALSE(f.status().isGpsOn().Value());
             EXPECT_EQ(f.devices.location->status, platform::LocationServiceStatus::Stopped);
             EXPECT_EQ(f.status().CurrentLocation().Value(), kElsewhere);
         }},
        {"overlay.OnGotoTopMenu", nothing, [](ScreenTestScene& f) { f.overlay().OnGotoTopMenu.Raise(); },
         [](ScreenTestScene& f) { EXPECT_EQ(f.endRequests, 1); }},
        {"overlay.OnChangeTileMapType", nothing,
         [](ScreenTestScene& f) { f.overlay().OnChangeTileMapType.Raise(TileMapType::Photo); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().tileMapType, TileMapType::Photo);
             EXPECT_EQ(f.mapWindow->currMapType(), TileMapType::Photo);
         }},
        {"overlay.OnChangeWindowSplit(Full_AR)", nothing,
         [](ScreenTestScene& f) { f.overlay().OnChangeWindowSplit.Raise(WindowSplitType::Full_AR); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().winSplitType, WindowSplitType::Full_AR);
             EXPECT_EQ(f.split->splitType(), WindowSplitType::Full_AR);
             // A fresh scene has no "lat" key, so its presence is the sign that the status was
             // written.
             EXPECT_TRUE(f.settings->HasKey("lat")) << "the camera view alone saves the status";
         }},
        {"overlay.OnChangeWindowSplit(Split_AR_Map)", nothing,
         [](ScreenTestScene& f) { f.overlay().OnChangeWindowSplit.Raise(WindowSplitType::Split_AR_Map); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().winSplitType, WindowSplitType::Split_AR_Map);
             EXPECT_EQ(f.split->splitType(), WindowSplitType::Split_AR_Map);
             // The counterpart of the row above: the split view changes the status in memory but
             // writes nothing to the settings.
             EXPECT_FALSE(f.settings->HasKey("lat"));
         }},
        {"overlay.OnChangeGpsEnable", nothing, [](ScreenTestScene& f) { f.overlay().OnChangeGpsEnable.Raise(true); },
         [](ScreenTestScene& f) {
             EXPECT_TRUE(f.status().isGpsOn().Value());
             EXPECT_TRUE(f.overlay().isGpsOn());
             EXPECT_EQ(f.devices.location->starts, 1);
         }},
        {"overlay.OnDeleteCacheMap", nothing, [](ScreenTestScene& f) { f.overlay().OnDeleteCacheMap.Raise(); },
         [](ScreenTestScene& f) {
             // Asserted rather than expected, because the next line indexes the first dialog.
             ASSERT_EQ(f.dialogs->shown.size(), 1u);
             // The order matters: the answers are given by index, with 0 for delete and 1 for
             // cancel.
             EXPECT_EQ(f.dialogs->shown[0].buttons, (std::vector<std::string>{Text("Btn_Delete"), Text("Btn_Cancel")}));
         }},
        {"overlay.OnLaunchApp", nothing,
         [](ScreenTestScene& f) { f.overlay().OnLaunchApp.Raise(ScreenTestScene::kCompanionKey); },
         [](ScreenTestScene& f) { EXPECT_EQ(f.opened, std::vector<std::string>{ScreenTestScene::kCompanionLink}); }},
        {"overlay.OnChangAllHazardLayers", nothing,
         [](ScreenTestScene& f) {
             f.overlay().OnChangAllHazardLayers.Raise(Ids({1, 5}));
         },
         [](ScreenTestScene& f) {
             EXPECT_TRUE(f.overlay().isDbLoading());
             f.AwaitLayerUpdate();
             EXPECT_FALSE(f.overlay().isDbLoading());
             // One list of ids feeds two collections: layer 1 becomes an area model and layer 5 an
             // icon model, hence one of each.
             EXPECT_EQ(f.presenter->hzLyrPresenter()->areaMdls().size(), 1u);
             EXPECT_EQ(f.presenter->hzLyrPresenter()->iconMdls().size(), 1u);
         }},
        {"overlay.OnChangAreaHazardLayers", nothing,
         [](ScreenTestScene& f) { f.overlay().OnChangAreaHazardLayers.Raise(Ids({2})); },
         [](ScreenTestScene& f) {
             f.AwaitLayerUpdate();
             EXPECT_EQ(f.presenter->hzLyrPresenter()->areaMdls().size(), 1u);
             EXPECT_FALSE(Active(*f.arWindow->hazardAreaContainer)) << "a flood-depth layer gives the flood display";
         }},
        {"overlay.OnChangIconHazardLayers", [](ScreenTestScene& f) { ShowLayers(f, {2}); },
         [](ScreenTestScene& f) { f.overlay().OnChangIconHazardLayers.Raise(Ids({5})); },
         [](ScreenTestScene& f) {
             f.AwaitLayerUpdate();
             EXPECT_EQ(f.presenter->hzLyrPresenter()->iconMdls().size(), 1u);
             // Layer 2 was shown beforehand and had hidden the area container. Had the icon event
             // reset the display type, the container would be active again here.
             EXPECT_FALSE(Active(*f.arWindow->hazardAreaContainer)) << "icons leave the flood-depth mode as it is";
             EXPECT_TRUE(Active(*f.overlay().iconNamePanel));
         }},
        {"overlay.OnAddHazardLayer", [](ScreenTestScene& f) { ShowLayers(f, {5}); },
         [](ScreenTestScene& f) { f.overlay().OnAddHazardLayer.Raise(HazardLayerId(1)); },
         [](ScreenTestScene& f) {
             EXPECT_TRUE(f.overlay().isDbLoading());
             f.AwaitLayerUpdate();
             EXPECT_EQ(f.presenter->hzLyrPresenter()->areaMdls().size(), 1u);
             // The icon layer shown earlier must survive the adding of an area layer, so both
             // collections hold one model.
             EXPECT_EQ(f.presenter->hzLyrPresenter()->iconMdls().size(), 1u);
         }},
        {"overlay.OnRemoveHazardLayer",
         [](ScreenTestScene& f) {
             ShowLayers(f, {1, 5});
         },
         [](ScreenTestScene& f) { f.overlay().OnRemoveHazardLayer.Raise(HazardLayerId(1)); },
         [](ScreenTestScene& f) {
             // Read with no wait, unlike after an addition: a removal takes effect within the
             // event itself.
             EXPECT_TRUE(f.presenter->hzLyrPresenter()->areaMdls().empty());
             EXPECT_EQ(f.presenter->hzLyrPresenter()->iconMdls().size(), 1u);
         }},
        {"overlay.OnStartCacheMap", nothing, [](ScreenTestScene& f) { f.overlay().OnStartCacheMap.Raise(); },
         [](ScreenTestScene& f) {
             EXPECT_TRUE(Active(*f.overlay().TileMapCacheDownloadView()));
             // No alert here; the refusal for a map type that cannot be stored is covered by the
             // test of the side actions.
             EXPECT_TRUE(f.dialogs->shown.empty());
         }},
        {"overlay.OnIconNameSelected", [](ScreenTestScene& f) { ShowLayers(f, {5}); },
         [](ScreenTestScene& f) { f.overlay().OnIconNameSelected.Raise(); },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.ui.ui->refugeInfoView->HtmlName, "hall_page");
             EXPECT_TRUE(Active(*f.ui.ui->refugeInfoView));
             EXPECT_TRUE(LogCapture::Current().Contains("htmlName=hall_page"));
         }},
        {"hzLyrPresenter.OnAreaCategoryChanged", nothing,
         [](ScreenTestScene& f) { f.presenter->hzLyrPresenter()->OnAreaCategoryChanged.Raise(HazardCategoryId(4)); },
         [](ScreenTestScene&) { EXPECT_TRUE(LogCapture::Current().Contains("OnLayerCategoryChanged:4")); }},
        {"hzLyrPresenter.OnHazardLayerTypeChanged", nothing,
         [](ScreenTestScene& f) {
             // Raised on the layer presenter with no layer shown, so the hidden container follows
             // from the event alone and not from a query.
             f.presenter->hzLyrPresenter()->OnHazardLayerTypeChanged.Raise(HazardLayerType::FloodDepthArea);
         },
         [](ScreenTestScene& f) { EXPECT_FALSE(Active(*f.arWindow->hazardAreaContainer)); }},
        {"hzLyrPresenter.OnHazardLayerUpdated", [](ScreenTestScene& f) { f.overlay().SetIsDbLoading(true); },
         [](ScreenTestScene& f) { f.presenter->hzLyrPresenter()->OnHazardLayerUpdated.Raise(); },
         [](ScreenTestScene& f) { EXPECT_FALSE(f.overlay().isDbLoading()); }},
        {"SelectFloodLayerView.OnChangHazardLayer",
         [](ScreenTestScene& f) {
             ShowLayers(f, {1, 5});
         },
         [](ScreenTestScene& f) { f.overlay().SelectFloodLayerView()->SelectLayerId(HazardLayerId(2)); },
         [](ScreenTestScene& f) {
             // This row selects through the view's own method instead of raising the event, so it
             // also covers the view's part in passing the choice on.
             EXPECT_TRUE(f.overlay().isDbLoading());
             f.AwaitLayerUpdate();
             const auto& areas = f.presenter->hzLyrPresenter()->areaMdls();
             ASSERT_EQ(areas.size(), 1u) << "the layer made ready is the one shown";
             EXPECT_EQ(areas[0]->layerId.value(), 2);
             // The choice replaces the whole set: area layer 1 gives way to layer 2, and icon
             // layer 5 is gone too.
             EXPECT_TRUE(f.presenter->hzLyrPresenter()->iconMdls().empty());
         }},
        {"LocationSvs.OnLocationUpdated", [](ScreenTestScene& f) { ShowLayers(f, {1}); },
         [](ScreenTestScene& f) {
             platform::LocationInfo fix;
             // A fix carries named coordinates, while the status holds a vector: longitude goes to
             // x and latitude to y.
             fix.longitude = kElsewhere.x;
             fix.latitude = kElsewhere.y;
             f.devices.repository.LocationSvs()->OnLocationUpdated.Raise(fix);
         },
         [](ScreenTestScene& f) {
             EXPECT_EQ(f.status().CurrentLocation().Value(), kElsewhere);
             EXPECT_EQ(f.mapWindow->tileMapCtrl->Location(), kElsewhere);
             EXPECT_TRUE(f.overlay().isDbLoading()) << "a fix rebuilds the layers around it";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // A new screen per row, so that counts of starts, dialogs and saved keys begin at zero and
        // no row depends on the one before.
        auto f = StartedScreen();
        row.prepare(*f);
        row.raise(*f);
        row.check(*f);
    }
}

TEST(HazardMapScenePresenterTest, ThePositioningSwitchStartsPositioningOrSaysWhyItCannot) {
    // The stored switch, the user's consent and the permission go in; the number of starts, the
    // switch afterwards, the alert and the permission requests are what must come out.
    struct Case {
        const char* name;
        RuntimePlatform runtime;
        bool storedOn;
        bool allowed;
        bool permitted;
        int starts;
        bool switchAfter;
        // Either empty, meaning no dialog at all, or exactly two keys, as both are indexed below.
        std::vector<const char*> alert;  // the keys of the title and the message
        int permissionRequests;
    } const cases[] = {
        {"stored on", RuntimePlatform::Linux, true, true, true, 1, true, {}, 0},
        {"stored off", RuntimePlatform::Linux, false, true, true, 0, false, {}, 0},
        {"refused",
         RuntimePlatform::Linux,
         true,
         false,
         true,
         0,
         false,
         {"Msg_GPS_Denied", "Msg_GPS_Unusable_Android"},
         0},
        {"refused on iOS",
         RuntimePlatform::IOS,
         true,
         false,
         true,
         0,
         false,
         {"Msg_GPS_Denied", "Msg_GPS_Unusable_iOS"},
         0},
        {"Android without the permission", RuntimePlatform::Android, true, true, false, 0, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectQuietMap();
        // Built by hand rather than through StartedScreen, because the devices have to be set
        // before Setup and the switch between Setup and Start.
        ScreenTestScene f(c.runtime);
        f.devices.location->enabledByUser = c.allowed;
        f.permissions->granted = c.permitted;
        f.Setup();
        f.status().isGpsOn().SetValue(c.storedOn);
        f.Start();
        f.Frames(3);
        EXPECT_EQ(f.devices.location->starts, c.starts);
        // A refusal turns the switch back off, whereas a missing Android permission leaves it on:
        // that row has 0 starts and 1 request, and the switch stays true while the request is
        // open.
        EXPECT_EQ(f.status().isGpsOn().Value(), c.switchAfter);
        EXPECT_EQ(f.overlay().isGpsOn(), c.switchAfter);
        EXPECT_EQ(f.permissions->requests, c.permissionRequests);
        if (c.alert.empty()) {
            EXPECT_TRUE(f.dialogs->shown.empty());
        } else {
            ASSERT_EQ(f.dialogs->shown.size(), 1u);
            EXPECT_EQ(f.dialogs->shown[0].title, Text(c.alert[0]));
            // The advice depends on the platform: the iOS row gets its own text, while the Linux
            // row shares the Android one.
            EXPECT_EQ(f.dialogs->shown[0].message, Text(c.alert[1]));
            EXPECT_EQ(f.dialogs->shown[0].buttons, std::vector<std::string>{Text("Btn_Ok")});
            EXPECT_EQ(f.devices.location->status, platform::LocationServiceStatus::Stopped);
        }
    }
}

TEST(HazardMapScenePresenterTest, AFixDuringADragMovesTheViewsButQueriesOnlyOnRelease) {
    auto f = StartedScreen();
    // As the menu bar's base map choice does at the start.
    f->overlay().OnChangeTileMapType.Raise(TileMapType::Chiriin);
    // A layer has to be on show, or there would be nothing to query again on release.
    ShowLayers(*f, {1});
    f->status().isGpsOn().SetValue(true);
    const Vector2 middle(overlaytest::OverlayTestScene::kScreenWidth / 2.0f,
                         overlaytest::OverlayTestScene::kScreenHeight / 2.0f);
    auto& input = f->engine.input();
    // The position is queued before the button, so the press lands in the middle of the screen.
    input.QueuePointerMove(middle);
    input.QueueButton(0, true, middle);
    f->Frames(1);
    // One move per frame, 20, 40 and then 60 units from the press, so that the map sees a drag
    // over several frames rather than a single jump.
    for (const float step : {20.0f, 40.0f, 60.0f}) {
        input.QueuePointerMove(middle + Vector2(0, step));
        f->Frames(1);
    }
    // Both are preconditions. Without a recognised drag the missing query below would prove
    // nothing, and a query already running would look like one caused by the fix.
    ASSERT_TRUE(f->mapWindow->isMapOperation());
    ASSERT_FALSE(f->overlay().isDbLoading());

    platform::LocationInfo fix;
    fix.longitude = kElsewhere.x;
    fix.latitude = kElsewhere.y;
    // Raised straight on the service, as a fix that arrives in the middle of the drag. The
    // location moves at once, and only the query is held back.
    f->devices.repository.LocationSvs()->OnLocationUpdated.Raise(fix);
    EXPECT_EQ(f->status().CurrentLocation().Value(), kElsewhere);
    EXPECT_EQ(f->mapWindow->tileMapCtrl->Location(), kElsewhere);
    EXPECT_FALSE(f->overlay().isDbLoading()) << "no query while the map is operated";

    // Released where the last move ended, so that the release adds no movement of its own.
    input.QueueButton(0, false, middle + Vector2(0, 60));
    f->Frames(1);
    EXPECT_FALSE(f->mapWindow->isMapOperation());
    // Read in the frame of the release: the query's answer comes from a worker thread in a later frame.
    EXPECT_TRUE(f->overlay().isDbLoading()) << "the release queries the new area";
}

TEST(HazardMapScenePresenterTest, PauseAndResumeFollowThePositioningSwitch) {
    using Status = platform::LocationServiceStatus;
    // The switch, the service status before the change, the direction of the change and whether a
    // restart can succeed go in; the remaining fields are the expected outcome.
    struct Case {
        const char* name;
        RuntimePlatform runtime;
        bool switchOn;
        Status statusBefore;
        bool pause;
        // Applied as the user's consent to positioning: with it withdrawn, the restart on resume
        // fails and the count of starts stays 0.
        bool restartWorks;
        int starts, stops;
        bool saved, switchAfter, restartLogged;
        std::size_t alerts;
    } const cases[] = {
        {"on, pause", RuntimePlatform::Linux, true, Status::Running, true, true, 0, 1, true, true, false, 0},
        {"on, resume while running", RuntimePlatform::Linux, true, Status::Running, false, true, 0, 0, false, true,
         false, 0},
        {"on, resume stopped", RuntimePlatform::Linux, true, Status::Stopped, false, true, 1, 0, false, true, true, 0},
        {"on, resume fails", RuntimePlatform::Linux, true, Status::Stopped, false, false, 0, 0, false, false, true, 0},
        {"on, resume fails on Android", RuntimePlatform::Android, true, Status::Stopped, false, false, 0, 0, false,
         false, true, 1},
        {"off, pause", RuntimePlatform::Linux, false, Status::Stopped, true, true, 0, 0, true, false, false, 0},
        {"off, resume", RuntimePlatform::Linux, false, Status::Stopped, false, true, 0, 0, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = StartedScreen(c.runtime);
        auto& location = *f->devices.location;
        f->status().isGpsOn().SetValue(c.switchOn);
        // A resume needs a pause before it, so the engine is paused here and the change under test
        // then brings it back.
        if (!c.pause) {
            f->engine.SetPaused(true);
        }
        // Set only after the pause above, because that pause stops a running service itself and
        // would overwrite the status the case asks for.
        location.status = c.statusBefore;
        location.enabledByUser = c.restartWorks;
        // Turning the switch on and the preparing pause may already have counted a start and a
        // stop, so both counters begin again here.
        location.starts = location.stops = 0;
        int saves = 0;
        // Hooked up after the preparing pause, which saves as well; the log is cleared below for
        // the same reason.
        f->settings->onSave = [&saves] { ++saves; };
        LogCapture::Current().Clear();

        f->engine.SetPaused(c.pause);
        EXPECT_EQ(location.starts, c.starts);
        EXPECT_EQ(location.stops, c.stops);
        // Only whether a save happened is compared, as the number of writes per pause is not part
        // of the rule.
        EXPECT_EQ(saves > 0, c.saved);
        EXPECT_EQ(f->status().isGpsOn().Value(), c.switchAfter);
        EXPECT_EQ(LogCapture::Current().Contains("Resume:StartLocation"), c.restartLogged);
        // Expected solely when a resume tries to restart and cannot. For "on, resume fails" this
        // is true && !false && !false, so true; a pause or a switch that is off makes it false.
        EXPECT_EQ(LogCapture::Current().Contains("Location=false"), c.switchOn && !c.restartWorks && !c.pause);
        // A failed restart turns the switch off on both platforms, but only the Android row also
        // shows an alert.
        EXPECT_EQ(f->dialogs->shown.size(), c.alerts);
    }
}

TEST(HazardMapScenePresenterTest, EndStopsPositioningClearsTheScreenSavesThenLetsGo) {
    auto f = StartedScreen();
    f->status().isGpsOn().SetValue(true);
    f->devices.location->status = platform::LocationServiceStatus::Running;
    ShowLayers(*f, {1, 5});
    ASSERT_TRUE(Active(*f->overlay().iconNamePanel));
    bool stoppedBeforeSave = false, removedBeforeSave = false, resetBeforeSave = false;
    // The order is proved from inside the save: the callback samples the service, the layers and
    // the overlay at the moment of writing. The flags start as false, so a missing save fails the
    // test as well.
    f->settings->onSave = [&] {
        stoppedBeforeSave = f->devices.location->status == platform::LocationServiceStatus::Stopped;
        removedBeforeSave = f->presenter->hzLyrPresenter()->areaMdls().empty();
        // The overlay shows positioning as off while the stored switch stays on, which is why the
        // status is checked separately further down.
        resetBeforeSave = !f->overlay().isGpsOn() && !Active(*f->overlay().iconNamePanel);
    };

    f->presenter->EndScene();
    EXPECT_TRUE(f->settings->HasKey("lat"));
    EXPECT_TRUE(stoppedBeforeSave);
    EXPECT_TRUE(removedBeforeSave);
    EXPECT_TRUE(resetBeforeSave);
    EXPECT_TRUE(f->status().isGpsOn().Value()) << "the switch stays stored for the next visit";

    // Nothing is bound any more: neither the status, nor the views, nor the layer presenter reach the screen.
    const Vector2 mapBefore = f->mapWindow->tileMapCtrl->Location();
    f->status().CurrentLocation().SetValue(kElsewhere);
    EXPECT_EQ(f->mapWindow->tileMapCtrl->Location(), mapBefore);
    f->mapWindow->OnZoomChanged.Raise(11);
    EXPECT_NE(f->status().mapZoom().Value(), 11);
    f->overlay().OnGotoTopMenu.Raise();
    EXPECT_EQ(f->endRequests, 0);
    // Switched on by hand, because the handler's visible effect is to switch it off; if it stays
    // on, the handler was not called.
    f->overlay().SetIsDbLoading(true);
    f->presenter->hzLyrPresenter()->OnHazardLayerUpdated.Raise();
    EXPECT_TRUE(f->overlay().isDbLoading());
}

TEST(HazardMapScenePresenterTest, TheMenuBarTakesTheStoredStatusShortlyAfterTheStart) {
    ExpectQuietMap();
    ScreenTestScene f;
    f.Setup();
    // Set before Start, so that it stands for a bar chosen on an earlier visit; bar 1 differs from
    // the bar shown at first.
    f.status().hazardMenuNum = 1;
    f.Start();
    EXPECT_TRUE(f.ui.Active(f.ui.Bar(0))) << "the first bar stays until the delay has passed";
    // The same number of frames as in StartedScreen; if the delay grows, both places have to
    // follow.
    f.Frames(3);
    EXPECT_FALSE(f.ui.Active(f.ui.Bar(0)));
    EXPECT_TRUE(f.ui.Active(f.ui.Bar(1)));
}

TEST(HazardMapScenePresenterTest, EachFrameTurnsBothViewsAndPointsToTheSelectedFacility) {
    auto f = StartedScreen();
    f->overlay().OnChangeWindowSplit.Raise(WindowSplitType::Split_AR_Map);
    f->devices.sensors->gyroscope.attitude = platform::Quaternion::Euler(0, 0, 25);
    ShowLayers(*f, {5});
    f->arWindow->OnAddCameraRotation.Raise({10, 30});
    f->Frames(1);

    // Read back from the repository instead of derived from the 25 degrees above, so the test does
    // not repeat the conversion of the sensor's attitude.
    const platform::Quaternion device = *f->devices.repository.LastCompassGyroLocalRotation();
    // The manual turn is added to the Euler angles, 10 to x and 30 to y, and not multiplied on as
    // a second rotation, which in general gives another result.
    const platform::Quaternion expected =
        platform::Quaternion::Euler(device.eulerAngles() + platform::Vector3(10, 30, 0));
    // Compared by the angle between them, since a quaternion and its negative are the same
    // rotation and rounding shifts the components.
    EXPECT_LT(platform::Quaternion::Angle(f->arWindow->gyroCameraTargetTrs->localRotation(), expected), 0.01f);
    // Distance() holds a heading here: the y angle, in degrees, of the same rotation that turns
    // the camera.
    EXPECT_NEAR(f->mapWindow->Distance(), expected.eulerAngles().y, 0.01f);

    const float lon = ScreenTestScene::kLon, lat = ScreenTestScene::kLat;
    // The facility of layer 5 lies 0.003 degrees of longitude from the start point, at the same
    // latitude. The distance is cut to a whole number, while the direction is taken relative to
    // the map's current heading.
    const int distance = static_cast<int>(CoordinateUtils::CalcDistance(lon, lat, lon + 0.003f, lat));
    const float direction = CoordinateUtils::CalcDirection(lon, lat, lon + 0.003f, lat, f->mapWindow->Distance());
    // A panel of its own writes what the screen's panel must show.
    auto& referenceObject = f->engine.scene().CreateObject("reference");
    referenceObject.SetActive(false);
    auto& reference = referenceObject.AddComponent<IconNamePanel>();
    reference.txtDistance = &f->engine.scene().CreateObject("text").AddComponent<platform::Text>();
    reference.SetIsDistanseArrowVisible(true);
    reference.SetDistance(distance, direction);
    const IconNamePanel& panel = *f->overlay().iconNamePanel;
    EXPECT_EQ(panel.txtName->text, "City hall");
    // Comparing with a second panel fed the same numbers leaves the wording and rounding of the
    // text to the panel, so a new format does not break this test.
    EXPECT_EQ(panel.txtDistance->text, reference.txtDistance->text);
    EXPECT_TRUE(panel.CanSelectable());
}

TEST(HazardMapScenePresenterTest, SideActionsAskOrRefuseWhereTheyMust) {
    auto f = StartedScreen();
    // Only the road map can be stored.
    f->status().tileMapType = TileMapType::Photo;
    f->overlay().OnStartCacheMap.Raise();
    ASSERT_EQ(f->dialogs->shown.size(), 1u);
    EXPECT_EQ(f->dialogs->shown[0].title, "");
    EXPECT_EQ(f->dialogs->shown[0].message, Text("Msg_Map_CannotCache"));
    EXPECT_FALSE(Active(*f->overlay().TileMapCacheDownloadView()));
    // Answers the alert, so that the dialogs that follow start with none open.
    f->dialogs->Press(0);

    // Deleting the stored map asks first; only the first button deletes.
    const auto cached = std::filesystem::path(f->appSvsRepo->TileMapCacheSvs()->downloadFolderPath()) / "16" / "1.png";
    // An output stream creates no folders, so without this the file would silently not be written.
    std::filesystem::create_directories(cached.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // and no longer open when it is to be deleted.
    std::ofstream(cached) << "tile";
    f->overlay().OnDeleteCacheMap.Raise();
    // The list keeps the dialogs already answered, so the question about deleting is the second
    // entry, at index 1.
    ASSERT_EQ(f->dialogs->shown.size(), 2u);
    EXPECT_EQ(f->dialogs->shown[1].title, Text("Title_Map_DeleteCache"));
    EXPECT_EQ(f->dialogs->shown[1].message, Text("Msg_Map_DeleteCache"));
    EXPECT_TRUE(std::filesystem::exists(cached)) << "nothing goes before the answer";
    // Button 1 is cancel: the file stays, and the question has to be asked again before button 0
    // can delete it.
    f->dialogs->Press(1);
    EXPECT_TRUE(std::filesystem::exists(cached));
    f->overlay().OnDeleteCacheMap.Raise();
    f->dialogs->Press(0);
    EXPECT_FALSE(std::filesystem::exists(cached));
}

TEST(HazardMapScenePresenterTest, TheFacilityPageGetsTheTitleThenTheInfoLines) {
    auto f = StartedScreen();
    ShowLayers(*f, {5});
    f->overlay().OnIconNameSelected.Raise();
    EXPECT_EQ(f->ui.ui->refugeInfoView->RefugeInfos, (std::vector<std::string>{"City hall", "Capacity 120"}));

    ShowLayers(*f, {6});
    f->overlay().OnIconNameSelected.Raise();
    // Layer 6 has two info lines where layer 5 has one. Exactly three entries show that the list
    // is built anew and not added to the previous facility's.
    EXPECT_EQ(f->ui.ui->refugeInfoView->RefugeInfos, (std::vector<std::string>{"School", "Gym", "Capacity 300"}));
}

TEST(HazardMapScenePresenterTest, AFailedInitialisationIsLoggedAndSkipsTheRemainingSteps) {
    ExpectQuietMap();
    LogCapture::Current().ExpectError("HazardMapScenePresenter:Init:");
    LogCapture::Current().ExpectError("Unhandled exception");
    // The flag is static and would carry over into other tests, so it is on only around the call
    // to Initialize.
    PelmoLib::LogService::isDebugMode = true;
    ScreenTestScene f;
    // Cleared after the scene is built and before Initialize, so that the failure falls in the
    // middle of the initialisation.
    f.mapWindow->hazardAreaContainer = nullptr;
    f.presenter->Initialize();
    PelmoLib::LogService::isDebugMode = false;

    EXPECT_TRUE(LogCapture::Current().Contains("HazardMapScenePresenter:Init:HazardLayerContainer is null"));
    EXPECT_TRUE(f.devices.sensors->gyroscope.enabled) << "the steps before the failure ran";
    // Both still null: these parts are made after the step that failed, which shows that the rest
    // was skipped.
    EXPECT_EQ(f.presenter->tileMapCacheDownloadPresenter(), nullptr);
    EXPECT_EQ(f.presenter->urlSchemeSvs(), nullptr);
    EXPECT_EQ(f.split->splitType(), WindowSplitType::Split_AR_Map) << "the split was never changed";

    // A presenter the container never saw fails the same way instead of crashing.
    PelmoLib::LogService::isDebugMode = true;
    // Created directly in the scene, so nothing was injected. The split control is assigned by
    // hand, leaving the absent injection as the reported cause.
    auto& bare = f.engine.scene().CreateObject("bare").AddComponent<HazardMapScenePresenter>();
    bare.windowSplitCtrl = f.split;
    bare.Initialize();
    PelmoLib::LogService::isDebugMode = false;
    EXPECT_TRUE(LogCapture::Current().Contains(
        "HazardMapScenePresenter:Init:HazardMapScenePresenter: initialised before Inject"));
    EXPECT_EQ(bare.hzLyrPresenter(), nullptr);
}

// Entering a screen whose initialisation failed says so once and goes back when the alert is answered: the screen
// does not run on half-made parts, which would throw at every frame, and leaves nothing bound behind.
TEST(HazardMapScenePresenterTest, AScreenThatFailedToInitialiseSaysSoOnceAtEachEntryAndGoesBack) {
    struct Case {
        const char* name;
        // Damages one part of a finished scene; it has to run before Initialize to have any effect
        // on it.
        std::function<void(ScreenTestScene&)> spoil;
    } const cases[] = {
        {"a view without its layer container", [](ScreenTestScene& f) { f.mapWindow->hazardAreaContainer = nullptr; }},
        {"device services not started",
         [](ScreenTestScene& f) {
             f.container.RegisterInstance(std::make_shared<DevicesServiceRepository>(platform::DevicePlatform{}));
             // The presenter already holds the repository from the scene's construction, so
             // registering another is not enough and it must be injected again.
             f.container.InjectInto(*f.presenter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectQuietMap();
        LogCapture::Current().ExpectError("HazardMapScenePresenter:Init:");
        LogCapture::Current().ExpectError("Unhandled exception");
        ScreenTestScene f;
        c.spoil(f);
        f.presenter->Initialize();
        // The baseline: the failure itself may log, but entering, running and leaving the screen
        // must not add a single error to this count.
        const std::size_t errorsAfterInit = LogCapture::Current().Messages(platform::LogLevel::Error).size();
        // Two entries, because the message must come back at each visit and must not be used up by
        // the first.
        for (int entry = 1; entry <= 2; ++entry) {
            // As the scene state does: every window hidden, then the start.
            f.presenter->SetVisibility(false);
            f.Start();
            // Far more frames than a start needs, so that an error thrown per frame or a repeated
            // alert would show in the counts.
            f.Frames(30);
            EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Error).size(), errorsAfterInit)
                << "entry " << entry;
            // Answered dialogs stay in the list, so it holds 1 after the first entry and 2 after
            // the second; a second alert within one entry would break this.
            ASSERT_EQ(f.dialogs->shown.size(), static_cast<std::size_t>(entry));
            EXPECT_EQ(f.dialogs->shown.back().title, Text("Title_Err"));
            EXPECT_EQ(f.dialogs->shown.back().message, Text("Msg_Err_Init_HazardMap"));
            EXPECT_EQ(f.split->splitType(), WindowSplitType::None) << "no window shows half made";
            // Still one behind the entry number: the screen waits for the answer and does not go
            // back by itself.
            EXPECT_EQ(f.endRequests, entry - 1);
            f.dialogs->Press(0);
            EXPECT_EQ(f.endRequests, entry) << "the answer goes back to the top menu";
            // Leaving must also work on a screen that was never fully made, and the next entry
            // starts from what it leaves.
            f.presenter->EndScene();
            f.Frames(2);
        }
        EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Error).size(), errorsAfterInit);
    }
}

TEST(HazardMapScenePresenterTest, EveryLayerUpdateAsksTheViewsToDrawItsLayers) {
    auto f = StartedScreen();
    f->overlay().OnChangeWindowSplit.Raise(WindowSplitType::Split_AR_Map);
    ShowLayers(*f, {1});
    // The camera view hands its converter on after every frame's updates.
    f->Frames(2);
    // The request has to be cleared first, or the one left by ShowLayers would satisfy the check
    // below.
    ASSERT_FALSE(f->arWindow->isRefreshCoordinateRequest());

    // An update that ends while the layers already show (one that overtook a change of layers) still reaches them.
    f->presenter->hzLyrPresenter()->OnHazardLayerUpdated.Raise();
    // Read before another frame runs, since the frames after an update clear the request again.
    EXPECT_TRUE(f->arWindow->isRefreshCoordinateRequest());
}

// A place the previous query did not reach: the layers must be fetched again there.
TEST(HazardMapScenePresenterTest, GoingToAPlaceOrBackToTheStartQueriesTheLayersThere) {
    const Vector2 start(ScreenTestScene::kLon, ScreenTestScene::kLat);
    // The offset of 0.2 degrees must exceed the reach of one query; the assertion on queryBox
    // below guards this if the reach is ever enlarged.
    const Vector2 far(ScreenTestScene::kLon + 0.2f, ScreenTestScene::kLat);
    struct Case {
        const char* name;
        Vector2 shownAt;
        std::function<void(ScreenTestScene&)> move;
        Vector2 movedTo;
    } const cases[] = {
        {"go to a place", start, [far](ScreenTestScene& f) { f.overlay().OnGotoLocation.Raise(far); }, far},
        {"back to the start", far, [](ScreenTestScene& f) { f.overlay().OnResetLocation.Raise(); }, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = StartedScreen();
        // Placed before the layers are shown, so that the first query covers this point and not
        // the other one.
        f->status().CurrentLocation().SetValue(c.shownAt);
        ShowLayers(*f, {1});
        ASSERT_EQ(f->presenter->hzLyrPresenter()->areaMdls().size(), 1u);
        // If the old box already held the new place, the layers at hand would do and no new query
        // would be due.
        ASSERT_FALSE(f->presenter->hzLyrPresenter()->areaMdls()[0]->queryBox.Contains(c.movedTo));

        c.move(*f);
        ASSERT_TRUE(f->overlay().isDbLoading()) << "no query for the new place";
        f->AwaitLayerUpdate();
        const auto& areas = f->presenter->hzLyrPresenter()->areaMdls();
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_TRUE(areas[0]->queryBox.Contains(c.movedTo));
        // The far place has no zone in the test data, so its model comes back without polygons.
        // For the move to the start the right side is false, so polygons are required.
        EXPECT_EQ(areas[0]->polys.empty(), c.movedTo == far) << "the start's zone shows again";
    }
}

#include "hazard_map_screen/WindowSplitController.h"

#include <gtest/gtest.h>

#include "base_map/MapWindowBuilder.h"
#include "hazard_map_screen/OverlayTestScene.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using overlaytest::OverlayTestScene;
using platform::Rect;

namespace {

// The camera window with its camera and the horizontal drag, whose switch and area show what the split set.
ARWindow& BuildARWindow(platform::Scene& scene) {
    auto& root = scene.CreateObject("ARWindow");
    // Off while the camera and the drag are attached, so that the window wakes with both
    // references set. The objects belong to the scene, and the caller gets a reference.
    root.SetActive(false);
    auto& window = root.AddComponent<ARWindow>();
    window.windowCamera = &scene.CreateObject("camera", &root.transform()).AddComponent<platform::Camera>();
    window.viewDragCtrl = &scene.CreateObject("drag", &root.transform()).AddComponent<ViewDragController>();
    window.viewDragCtrl->targetCamera = window.windowCamera;
    root.SetActive(true);
    return window;
}

// Compares field by field with a small float tolerance, as the controller may reach the same
// fraction through different arithmetic. The label and the mode tell which row of a table failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what, int mode) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what << " in mode " << mode;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what << " in mode " << mode;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what << " in mode " << mode;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what << " in mode " << mode;
}

// Members are built in declaration order: the engine comes first because the others live in its
// scene, and the overlay scene sets the screen size before the constructor body sets the safe
// area.
class WindowSplitControllerTest : public ::testing::Test {
  protected:
    WindowSplitControllerTest() {
        // The map has no tile host here and says so with a text the test's tables lack.
        testsupport::LogCapture::Current().ExpectError("Txt_Map_Offline");
        // 40 px cut at the top, 60 px at the bottom.
        engine.screen().SetSafeArea(Rect(0.0f, 60.0f, 720.0f, 1180.0f));
        // The full-map size from which the expected sizes follow: 8 for the map alone, 4 when it
        // gets half the height. It has to be set before the first mode change.
        mapWindow.WindowCamera()->orthographicSize = 8.0f;
        split = &engine.scene().CreateObject("split").AddComponent<WindowSplitController>();
        split->arWindow = &arWindow;
        split->mapWindow = &mapWindow;
        split->overlayARMapUIWindow = overlay.overlay;
    }

    platform::Engine engine;
    OverlayTestScene overlay{engine};
    ARWindow& arWindow = BuildARWindow(engine.scene());
    MapWindow& mapWindow = MapWindowBuilder::Build(engine.scene(), {});
    platform::Ref<WindowSplitController> split;
};

TEST_F(WindowSplitControllerTest, EachModeFitsTheWindowCamerasAboveTheMenuBarInsideTheSafeArea) {
    // The bar is a fifth of the width high: 144 of 1280 px; the windows take the safe height less the bar.
    const float bar = 144.0f / 1280.0f;
    const float full = (1180.0f - 144.0f) / 1280.0f;
    const float y = 1.0f - (full + 60.0f / 1280.0f);
    struct Case {
        WindowSplitType mode;
        bool arShown, mapShown, overlayActive;
        float mapHeight;
        Rect control;
    } const cases[] = {
        {WindowSplitType::None, false, false, false, 1.0f, Rect(0, y, 1, full)},
        {WindowSplitType::Split_AR_Map, true, true, true, full * 0.5f, Rect(0, y + full * 0.5f, 1, full)},
        {WindowSplitType::Full_AR, true, false, true, full * 0.5f, Rect(0, y, 1, full)},
        {WindowSplitType::Full_Map, false, true, true, full, Rect(0, y, 1, full)},
        {WindowSplitType::Split_AR_Map, true, true, true, full * 0.5f, Rect(0, y + full * 0.5f, 1, full)},
    };
    for (const auto& c : cases) {
        split->ChangeSplitType(c.mode);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(split->splitType(), c.mode);
        EXPECT_FLOAT_EQ(split->menuBoxBarHeight(), bar);
        ExpectRect(arWindow.WindowCamera()->rect, Rect(0, y, 1, full), "camera view", mode);
        ExpectRect(mapWindow.WindowCamera()->rect, Rect(0, y, 1, c.mapHeight), "map", mode);
        ExpectRect(overlay.overlay->WindowCamera()->rect, Rect(0, y, 1, full), "overlay", mode);
        ExpectRect(arWindow.viewDragCtrl->controlCameraRect(), c.control, "drag area", mode);
        EXPECT_EQ(arWindow.Visibility(), c.arShown) << mode;
        EXPECT_EQ(mapWindow.Visibility(), c.mapShown) << mode;
        EXPECT_EQ(overlay.overlay->sceneObject().activeSelf(), c.overlayActive) << mode;
    }
    // The overlay's safe-area container mirrors the insets as the window cameras' base line does.
    EXPECT_FLOAT_EQ(overlay.ui->overlaySafeAreaTr->anchorMin().y, 40.0f / 1280.0f);
    EXPECT_FLOAT_EQ(overlay.ui->overlaySafeAreaTr->anchorMax().y, 1.0f - 60.0f / 1280.0f);
}

// A window wider than tall keeps the bar at a fifth of its height, so the split's views keep room for their panels;
// a tall or square one has it a fifth of the width high.
TEST_F(WindowSplitControllerTest, InAWideWindowTheBarIsAFifthOfTheHeightHigh) {
    struct Case {
        int width, height;
        float barPixels;
    } const cases[] = {{720, 1280, 144}, {1000, 1000, 200}, {1280, 720, 144}, {1920, 1080, 216}, {2560, 720, 144}};
    // Alternating modes, each change beginning with the controller's first mode's opposite.
    WindowSplitType mode = WindowSplitType::Split_AR_Map;
    for (const auto& c : cases) {
        engine.screen().SetSize(c.width, c.height);
        const auto height = static_cast<float>(c.height);
        engine.screen().SetSafeArea(Rect(0.0f, 0.0f, static_cast<float>(c.width), height));
        mode = mode == WindowSplitType::Full_Map ? WindowSplitType::Split_AR_Map : WindowSplitType::Full_Map;
        split->ChangeSplitType(mode);
        EXPECT_FLOAT_EQ(split->menuBoxBarHeight(), c.barPixels / height) << c.width << "x" << c.height;
        const float full = (height - c.barPixels) / height;
        ExpectRect(arWindow.WindowCamera()->rect, Rect(0, 1.0f - full, 1, full), "camera view", c.width);
        const float mapHeight = mode == WindowSplitType::Split_AR_Map ? full * 0.5f : full;
        ExpectRect(mapWindow.WindowCamera()->rect, Rect(0, 1.0f - full, 1, mapHeight), "map", c.width);
    }
}

// The map must draw one unit a pixel in every mode it shows in, also when it comes back to a rectangle it had before
// (the screen entered again, the split after the camera view alone).
TEST_F(WindowSplitControllerTest, TheMapDrawsOneUnitAPixelWhateverModesCameBefore) {
    using T = WindowSplitType;
    const T path[] = {T::Full_Map,     T::None,     T::Full_Map, T::Split_AR_Map, T::Full_AR,
                      T::Split_AR_Map, T::Full_Map, T::Full_AR,  T::Full_Map};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        split->ChangeSplitType(path[i]);
        engine.RunFrame(1.0 / 30);
        if (mapWindow.Visibility()) {
            const platform::Camera& camera = *mapWindow.WindowCamera();
            EXPECT_FLOAT_EQ(camera.orthographicSize, camera.pixelRect().height / 2) << "step " << i;
        }
    }
}

// A resize lays the current mode out at once as a change into it on that screen would, the drag area included, and
// the map fits itself to its new rectangle in the next frame; before the first mode a resize shows nothing.
TEST_F(WindowSplitControllerTest, AResizeLaysTheModeOutAgainAtOnce) {
    const Rect unset = mapWindow.WindowCamera()->rect;
    engine.screen().SetSize(1280, 720);
    EXPECT_EQ(split->menuBoxBarHeight(), 0.0f) << "nothing laid out before the first mode";
    EXPECT_EQ(mapWindow.WindowCamera()->rect, unset);

    struct Case {
        WindowSplitType mode;
        int width, height;
    } const cases[] = {
        {WindowSplitType::Full_Map, 1280, 720},     {WindowSplitType::Full_Map, 720, 1280},
        {WindowSplitType::Split_AR_Map, 900, 1400}, {WindowSplitType::Split_AR_Map, 1600, 900},
        {WindowSplitType::Full_AR, 1000, 1000},     {WindowSplitType::Full_AR, 1280, 720},
    };
    for (const auto& c : cases) {
        const int mode = static_cast<int>(c.mode);
        engine.screen().SetSafeArea(std::nullopt);
        split->ChangeSplitType(c.mode);
        engine.RunFrame(1.0 / 30);
        engine.screen().SetSize(c.width, c.height);
        const auto width = static_cast<float>(c.width), height = static_cast<float>(c.height);
        const float bar = WindowSplitController::MenuBoxBarHeightFor(width, height);
        const float full = 1.0f - bar;
        EXPECT_FLOAT_EQ(split->menuBoxBarHeight(), bar) << c.width << "x" << c.height;
        EXPECT_EQ(split->safeArea(), Rect(0.0f, 0.0f, width, height));
        ExpectRect(arWindow.WindowCamera()->rect, Rect(0, bar, 1, full), "camera view", mode);
        ExpectRect(overlay.overlay->WindowCamera()->rect, Rect(0, bar, 1, full), "overlay", mode);
        const bool halved = c.mode == WindowSplitType::Split_AR_Map;
        ExpectRect(arWindow.viewDragCtrl->controlCameraRect(), Rect(0, halved ? bar + full * 0.5f : bar, 1, full),
                   "drag area", mode);
        EXPECT_EQ(split->splitType(), c.mode);
        EXPECT_EQ(arWindow.Visibility(), c.mode != WindowSplitType::Full_Map) << mode;
        EXPECT_EQ(mapWindow.Visibility(), c.mode != WindowSplitType::Full_AR) << mode;
        if (mapWindow.Visibility()) {
            ExpectRect(mapWindow.WindowCamera()->rect, Rect(0, bar, 1, halved ? full * 0.5f : full), "map", mode);
            engine.RunFrame(1.0 / 30);
            const platform::Camera& camera = *mapWindow.WindowCamera();
            EXPECT_FLOAT_EQ(camera.orthographicSize, camera.pixelRect().height / 2) << c.width << "x" << c.height;
        }
        // A new safe area is a change of the screen too.
        engine.screen().SetSafeArea(Rect(0.0f, 40.0f, width, height - 40.0f));
        EXPECT_EQ(split->safeArea(), Rect(0.0f, 40.0f, width, height - 40.0f));
        EXPECT_FLOAT_EQ(arWindow.WindowCamera()->rect.height, full - 40.0f / height) << mode;
    }
}

TEST_F(WindowSplitControllerTest, AskingForTheCurrentModeChangesNothing) {
    split->ChangeSplitType(WindowSplitType::Full_Map);
    const Rect moved(0.0f, 0.5f, 1.0f, 0.25f);
    mapWindow.WindowCamera()->rect = moved;
    split->ChangeSplitType(WindowSplitType::Full_Map);
    EXPECT_EQ(mapWindow.WindowCamera()->rect, moved);
}

// Two effects are kept apart: flood-depth mode blocks the drag in whichever mode is tested, but
// hides the legend in Full_AR alone.
TEST_F(WindowSplitControllerTest, TheLegendGivesWayToTheFloodDisplayOnlyInTheCameraViewAlone) {
    struct Case {
        WindowSplitType mode;
        bool floodDepth, legendShown;
    } const cases[] = {
        {WindowSplitType::Full_AR, true, false},     {WindowSplitType::Full_AR, false, true},
        {WindowSplitType::Split_AR_Map, true, true}, {WindowSplitType::Full_Map, true, true},
        {WindowSplitType::None, true, true},         {WindowSplitType::Full_AR, true, false},
    };
    for (const auto& c : cases) {
        split->ChangeSplitType(c.mode);
        split->SetFloodDepthAreaMode(c.floodDepth);
        EXPECT_EQ(arWindow.viewDragCtrl->CanControl(), !c.floodDepth) << static_cast<int>(c.mode);
        // This is the legend's own switch, so the None row can expect true although the overlay
        // around it is off.
        EXPECT_EQ(overlay.overlay->hazardLegendCtrl->sceneObject().activeSelf(), c.legendShown)
            << static_cast<int>(c.mode) << " " << c.floodDepth;
    }
    // A mode change keeps the flood-depth mode: into the camera view alone it hides the legend.
    split->ChangeSplitType(WindowSplitType::Split_AR_Map);
    EXPECT_TRUE(overlay.overlay->hazardLegendCtrl->sceneObject().activeSelf());
    // The loop ended with flood depth on and it is not set again, so the hidden legend and the
    // blocked drag come from the stored mode.
    split->ChangeSplitType(WindowSplitType::Full_AR);
    EXPECT_FALSE(overlay.overlay->hazardLegendCtrl->sceneObject().activeSelf());
    EXPECT_FALSE(arWindow.viewDragCtrl->CanControl());
}

}  // namespace

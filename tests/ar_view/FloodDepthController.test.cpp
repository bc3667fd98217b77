/*
 * Drives the flood depth display through simulated frames and pointer input and checks what it
 * shows. The fixture wires a controller to plain scene objects, and the tests then call it
 * directly or queue input and run a frame. Two numbers decide the picture: the water level, and
 * the height that dragging gives the ground. The water is placed at their sum, the level bar at
 * the height alone. Visibility gates both: hiding sets them back to zero, and presses made while
 * hidden start no drag.
 */
#include "ar_view/FloodDepthController.h"

#include <gtest/gtest.h>

#include "ar_view/WaterLevelBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EnglishStrings.h"
#include "support/LogCapture.h"

using namespace platform;
using QUVO_Base::FloodDepthController;
using QUVO_Base::FloodDepthInfo;
using QUVO_Base::WaterLevelBar;

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr int kIconLayer = 11;

// A camera 1.5 m above the ground looking north, and the display's objects on the ground in front of it, on a
// 1000 x 2000 screen. The panel's texts and a button sit on an overlay canvas.
class FloodDepthTest : public ::testing::Test {
  protected:
    // Builds the scene in dependency order: the screen size first, then the camera and the
    // display's objects, then the overlay canvas, and the controller last, once everything it
    // refers to exists.
    FloodDepthTest() {
        testsupport::LoadEnglishStrings();
        engine.screen().SetSize(1000, 2000);
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        camera = &scene.CreateObject("camera").AddComponent<Camera>();
        camera->transform().SetPosition({0, 1.5f, 0});
        water = &scene.CreateObject("water");
        plate = &scene.CreateObject("inWater");
        silhouette = &scene.CreateObject("silhouette");
        ground = &scene.CreateObject("groundLine");
        SceneObject& barObject = scene.CreateObject("bar");
        barObject.AddComponent<MeshFilter>();
        barObject.AddComponent<MeshRenderer>();
        bar = &barObject.AddComponent<WaterLevelBar>();
        auto& canvas = RectTransform::Create(scene, "canvas").sceneObject().AddComponent<Canvas>();
        auto& panelRect = RectTransform::Create(scene, "panel", &canvas.transform());
        panel = &panelRect.sceneObject().AddComponent<QUVO_Base::FloodDepthInfoPanel>();
        panel->txtDepthRange = &RectTransform::Create(scene, "range", &panelRect).sceneObject().AddComponent<Text>();
        panel->txtHeightFromGround =
            &RectTransform::Create(scene, "height", &panelRect).sceneObject().AddComponent<Text>();
        // With raycasts off, a press cannot land on either text and count as a press on the UI,
        // which would keep a drag from starting.
        panel->txtDepthRange->raycastTarget = false;
        panel->txtHeightFromGround->raycastTarget = false;
        auto& button = RectTransform::Create(scene, "button", &canvas.transform());
        // Anchors and pivot at the lower left corner make the 100 x 100 button cover pixels 0 to
        // 100 both ways: a press at (50, 50) hits it, one at (500, 1000) does not.
        button.SetAnchorMin({0, 0});
        button.SetAnchorMax({0, 0});
        button.SetPivot({0, 0});
        button.SetSizeDelta({100, 100});
        button.SetAnchoredPosition({0, 0});
        button.sceneObject().AddComponent<Image>();

        SceneObject& object = scene.CreateObject("floodDepth");
        // The object stays inactive while its references are filled in. Added to an active object,
        // the controller would start at once and stop with the error that targetCamera is null, as
        // the last test shows.
        object.SetActive(false);
        ctrl = &object.AddComponent<FloodDepthController>();
        ctrl->targetCamera = camera;
        ctrl->humanSilhouette = silhouette;
        ctrl->waterLevelBar = bar;
        ctrl->floodDepthWater = water;
        ctrl->inWaterPlate = plate;
        ctrl->groundLine = ground;
        ctrl->floodDepthInfoPanel = panel;
        // The mask holds one bit per layer, so 1u << 11 = 2048 names the icon layer alone.
        ctrl->ignoreEventSystemMask = 1u << kIconLayer;
        object.SetActive(true);
        engine.RunFrame(kFrame);
    }

    std::string HeightText() const { return panel->txtHeightFromGround->text; }

    // Queues the press and runs the one frame that handles it. The button stays down afterwards,
    // so a test that wants a second press must first queue the release and run a frame.
    void Press(Vector2 at) {
        engine.input().QueueButton(0, true, at);
        engine.RunFrame(kFrame);
    }

    // Must stay declared above scene, whose initialiser calls it: members are initialised in the
    // order of declaration. The raw pointers below own nothing; the constructor fills them.
    Engine engine;
    Scene& scene = engine.scene();
    Camera* camera;
    SceneObject* water;
    SceneObject* plate;
    SceneObject* silhouette;
    SceneObject* ground;
    WaterLevelBar* bar;
    QUVO_Base::FloodDepthInfoPanel* panel;
    FloodDepthController* ctrl;
};

}  // namespace

// Pointer y grows upwards, so going from 1000 to 960 is a downward drag of 40 pixels. The ground
// rises by the dragged share of the screen height times the frame time times 10, and water and bar
// rise with it.
TEST_F(FloodDepthTest, ShowsTheWaterAtItsLevelAndADownwardDragRaisesTheGround) {
    ctrl->SetVisibility(true);
    ctrl->SetFloodDepthInfo(FloodDepthInfo{"0.5 m to 3 m", 0.5f});
    EXPECT_TRUE(water->activeSelf());
    EXPECT_FLOAT_EQ(water->transform().localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(bar->transform().localPosition().y, 0.0f);
    EXPECT_EQ(HeightText(), "Viewpoint height: +0 m");
    EXPECT_EQ(panel->txtDepthRange->text, "Expected flood depth\n0.5 m to 3 m");
    // The camera's 1.5 m is above the surface at 0.5 m, so the overlay for being in the water
    // stays off.
    EXPECT_FALSE(plate->activeSelf());

    Press({500, 1000});
    EXPECT_TRUE(ctrl->IsControlling());
    EXPECT_FLOAT_EQ(ctrl->heightFromGround(), 0.0f) << "the press frame steps with no movement";
    engine.input().QueuePointerMove({500, 960});
    engine.RunFrame(kFrame);
    // 40 / 2000 = 0.02 of the screen, times 1/30 s, times 10 gives about 0.00667 m for this frame.
    const float step = 40.0f / 2000.0f * static_cast<float>(kFrame) * 10.0f;
    EXPECT_NEAR(ctrl->heightFromGround(), step, 1e-6f);
    EXPECT_NEAR(water->transform().localPosition().y, 0.5f + step, 1e-6f);
    EXPECT_NEAR(bar->transform().localPosition().y, step, 1e-6f);
    // The text shows the height with its sign turned: ground raised by 0.00667 reads as a
    // viewpoint lowered by as much. Only the beginning is compared, since the last printed digits
    // depend on float rounding.
    EXPECT_EQ(HeightText().rfind("Viewpoint height: -0.00666", 0), 0u) << HeightText();

    // No step in the frame of release, whatever the pointer did.
    engine.input().QueuePointerMove({500, 500});
    // The pointer has moved another 460 pixels by now, which would add about 0.077 m if the
    // release frame still took a step.
    engine.input().QueueButton(0, false, {500, 500});
    engine.RunFrame(kFrame);
    EXPECT_FALSE(ctrl->IsControlling());
    EXPECT_NEAR(ctrl->heightFromGround(), step, 1e-6f);
}

// The overlay is decided anew inside the setters: no frame runs between a call and its check. The
// camera stands at 1.5 m, a value floats hold exactly, so the case of equality is a true one.
TEST_F(FloodDepthTest, TheInWaterOverlayShowsWhenTheCameraIsAtOrBelowTheSurface) {
    ctrl->SetVisibility(true);
    ctrl->SetFloodDepthInfo(FloodDepthInfo{"", 1.5f});
    EXPECT_TRUE(plate->activeSelf()) << "equal counts as under water";
    ctrl->SetWaterLevel(1.49f);
    EXPECT_FALSE(plate->activeSelf());
    ctrl->SetWaterLevel(3.0f);
    EXPECT_TRUE(plate->activeSelf());
    water->SetActive(false);
    // The level is the same 3 m as before, yet the call must still evaluate the overlay again, now
    // finding the water object inactive.
    ctrl->SetWaterLevel(3.0f);
    EXPECT_FALSE(plate->activeSelf());
}

TEST_F(FloodDepthTest, HidingClearsTheInformationAndStopsTheDrag) {
    ctrl->SetVisibility(true);
    EXPECT_TRUE(silhouette->activeSelf());
    // 0.85 is half of 1.7: a shape one unit high and centred on its origin, scaled to 1.7, then
    // stands with its base at 0.
    EXPECT_FLOAT_EQ(silhouette->transform().localPosition().y, 0.85f);
    EXPECT_FLOAT_EQ(silhouette->transform().localScale().y, 1.7f);
    ctrl->SetFloodDepthInfo(FloodDepthInfo{"3 m to 5 m", 4.0f});
    // Gives the height a value other than zero, so that the zero read after hiding proves a reset.
    ctrl->SetHeightFromGround(0.3f);

    ctrl->SetVisibility(false);
    EXPECT_FALSE(water->activeSelf());
    EXPECT_EQ(panel->txtDepthRange->text, "");
    EXPECT_FLOAT_EQ(ctrl->waterLevel(), 0.0f);
    EXPECT_FLOAT_EQ(ctrl->heightFromGround(), 0.0f);
    EXPECT_FALSE(ctrl->CanControl());
    for (SceneObject* object : {silhouette, ground, &bar->sceneObject(), &panel->sceneObject()}) {
        EXPECT_FALSE(object->activeSelf()) << object->name;
    }
    EXPECT_FALSE(plate->activeSelf());
    // The same spot starts a drag when the display is visible.
    Press({500, 1000});
    EXPECT_FALSE(ctrl->IsControlling());

    // Hidden, the height is not written (the strings may not be loaded yet); showing writes it.
    panel->txtHeightFromGround->text = "";
    ctrl->SetHeightFromGround(0.0f);
    EXPECT_EQ(HeightText(), "");
    ctrl->SetVisibility(true);
    EXPECT_EQ(HeightText(), "Viewpoint height: +0 m");
}

TEST_F(FloodDepthTest, APressOnTheUiOrOutsideTheControlRectangleStartsNoDrag) {
    ctrl->SetVisibility(true);
    // The rectangle is in fractions of the screen: here the upper half, y from 1000 to 2000
    // pixels.
    ctrl->SetControlCameraRect(Rect(0.0f, 0.5f, 1.0f, 0.5f));
    Press({50, 50});
    EXPECT_FALSE(ctrl->IsControlling()) << "outside the rectangle";
    // Without the release the button would still be down, and the next Press would bring no new
    // press.
    engine.input().QueueButton(0, false, {50, 50});
    engine.RunFrame(kFrame);

    ctrl->SetControlCameraRect(Rect());
    EXPECT_EQ(ctrl->controlCameraRect(), camera->rect) << "zero stands for the camera's own rectangle";
    Press({50, 50});
    EXPECT_FALSE(ctrl->IsControlling()) << "on the button";
    engine.input().QueueButton(0, false, {50, 50});
    engine.RunFrame(kFrame);

    // Clear of the button and inside the camera's rectangle, so both conditions for a drag hold.
    Press({500, 1500});
    EXPECT_TRUE(ctrl->IsControlling());
}

// The bar is 10 m high. Labels run from "1m" at index 0 to "19m" at index 18, and those up to "9m"
// are active; "10m" would sit level with the top and is already off.
TEST_F(FloodDepthTest, TheBarHasNineteenLabelsOfWhichTheNineBelowItsTopShow) {
    ASSERT_EQ(bar->txtList().size(), 19u);
    int active = 0;
    for (std::size_t i = 0; i < bar->txtList().size(); ++i) {
        const Text& label = *bar->txtList()[i];
        EXPECT_EQ(label.text, std::to_string(i + 1) + "m");
        EXPECT_EQ(label.color, i % 2 == 0 ? bar->color1 : bar->color2) << label.text;
        active += label.sceneObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(label.sceneObject().activeSelf(), i < 9) << label.text;
    }
    EXPECT_EQ(active, 9);

    const Mesh& mesh = *bar->mesh();
    EXPECT_FLOAT_EQ(mesh.bounds().size().y, 10.0f);
    EXPECT_FLOAT_EQ(mesh.bounds().size().x, 0.5f);
    const Texture2D& texture = *bar->material()->mainTexture;
    // One texel per band: two rows give the two colours, and the material's scale repeats the pair
    // up the bar.
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.GetPixel(0, 0), Color32(bar->color1));
    EXPECT_EQ(texture.GetPixel(0, 1), Color32(bar->color2));
    // Point filtering keeps the edge between two bands sharp instead of blending the colours.
    // Repeat wrapping is needed because a scale of 5 reads texture coordinates beyond 1.
    EXPECT_EQ(texture.filterMode, FilterMode::Point);
    EXPECT_EQ(texture.wrapMode, TextureWrapMode::Repeat);
    // Five repetitions of the two bands over 10 m: ten one-metre bands.
    EXPECT_EQ(bar->material()->mainTextureScale, Vector2(1.0f, 5.0f));
    EXPECT_EQ(bar->material()->shader().name(), "Unlit/Texture");
}

// Here the object is active from the start, so adding the component starts it before a camera
// could be assigned. The blank at the end belongs to the expected message.
TEST(FloodDepthControllerTest, AControllerWithoutCameraStopsAtCreation) {
    testsupport::LogCapture::Current().ExpectError("targetCamera is null ");
    Engine engine;
    engine.scene().CreateObject("floodDepth").AddComponent<FloodDepthController>();
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("targetCamera is null "));
}

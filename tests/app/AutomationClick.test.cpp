/*
 * Checks that a click step of an automation script finds its object by path, presses at the centre
 * of that object's screen area, and reports a numbered error when it cannot. The fixture builds a
 * small scene, and Play runs JSON steps against its one engine. The button's click count and the
 * recorded press positions hold the results, and both carry over from one Play call to the next
 * within a test. Further tests read the scene dump, whose escaped paths can be used again in click
 * steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AutomationRunner.h"
#include "app/SceneDumpWriter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace platform;
using QUVO_Base::AutomationRunner;
using QUVO_Base::AutomationScript;

namespace {

// Clicks need no pixels: nothing is drawn.
class BlankSurface : public IRenderSurface {
  public:
    int Width() const override { return 400; }
    int Height() const override { return 300; }
    void Draw(const RenderFrame&) override {}
    ImageCodec::Image ReadLastFrame() override { return {}; }
    GlRenderer::Stats Stats() const override { return {}; }
};

// Writes down where the primary button went down.
class PressRecorder : public Component {
  public:
    std::vector<Vector2> presses;

  protected:
    void Update() override {
        if (engine().input().GetMouseButtonDown(0)) presses.push_back(engine().input().mousePosition());
    }
};

// A 400 x 300 screen: an overlay canvas with a button, and a cube seen by a camera looking along +z.
class AutomationClickTest : public ::testing::Test {
  protected:
    AutomationClickTest() {
        engine.screen().SetSize(400, 300);
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        recorder = &scene.CreateObject("Recorder").AddComponent<PressRecorder>();
        RectTransform& canvas = RectTransform::Create(scene, "Canvas");
        canvas.sceneObject().AddComponent<Canvas>();
        RectTransform& box = RectTransform::Create(scene, "Button", &canvas);
        // Anchors and pivot at zero make the anchored position the button's lower left corner: it
        // spans x 20 to 120 and y 200 to 250, so its centre is (70, 225).
        box.SetAnchorMin(Vector2::zero());
        box.SetAnchorMax(Vector2::zero());
        box.SetPivot(Vector2::zero());
        box.SetSizeDelta({100, 50});
        box.SetAnchoredPosition({20, 200});
        box.sceneObject().AddComponent<Image>();
        box.sceneObject().AddComponent<Button>().onClick.Subscribe([this] { ++clicks; });
        RectTransform& label = RectTransform::Create(scene, "Label", &box);
        label.sceneObject().AddComponent<Text>().text = "避難所";
        label.sceneObject().GetComponent<Text>()->raycastTarget = false;

        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.orthographic = true;
        // This is half the view's height, so 300 units fill 300 pixels. With the camera centred on
        // (200, 150), world x and y equal screen x and y.
        camera.orthographicSize = 150;
        camera.transform().SetPosition({200, 150, -10});
        auto mesh = std::make_shared<Mesh>();
        // Two opposite corners are enough to give the bounds, 20 units a side around the object's
        // position; no triangles are needed because nothing is drawn.
        mesh->SetVertices({{-10, -10, -10}, {10, 10, 10}});
        SceneObject& cube = scene.CreateObject("Cube");
        cube.AddComponent<MeshFilter>().mesh = mesh;
        cube.AddComponent<MeshRenderer>();
        cube.transform().SetPosition({300, 100, 0});
    }

    // Runs frames, the script after each, until it is done.
    std::string Play(const std::string& json) {
        AutomationRunner runner(engine, surface, AutomationScript::Parse(json));
        // The cap of 30 frames, one second of engine time, ends the loop even if the script
        // reports neither success nor failure.
        for (int i = 0; i < 30 && !runner.Done() && !runner.Failed(); ++i) {
            engine.RunFrame(1.0 / 30.0);
            runner.AfterFrame();
        }
        return runner.Error();
    }

    Engine engine;
    // Refers into engine, so it must be declared after it: members are initialised in declaration
    // order.
    Scene& scene = engine.scene();
    BlankSurface surface;
    PressRecorder* recorder = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(AutomationClickTest, ClicksTheCentreOfAUiRectangleThroughTheEventSystem) {
    EXPECT_EQ(Play(R"([{"click": "Canvas/Button"}])"), "");
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(recorder->presses.size(), 1u);
    EXPECT_EQ(recorder->presses[0], Vector2(70, 225));
    EXPECT_EQ(Play(R"([{"click": "/Canvas/Button/Label"}])"), "") << "the label lets the click through";
    EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationClickTest, ClicksTheCentreOfARenderersBoundsAsItsCameraSeesThem) {
    EXPECT_EQ(Play(R"([{"click": "Cube"}])"), "");
    ASSERT_EQ(recorder->presses.size(), 1u);
    EXPECT_EQ(recorder->presses[0], Vector2(300, 100));
    EXPECT_EQ(clicks, 0);
}

TEST_F(AutomationClickTest, ObjectsWithoutAPlaceOnTheScreenFailTheStep) {
    // The recorder has neither a RectTransform nor a renderer. The step before it shows that
    // errors count steps from 1.
    EXPECT_EQ(Play(R"([{"frames": 1}, {"click": "Recorder"}])"),
              "script step 2 (click): \"Recorder\" has no place on the screen to click");
    // The screen is 400 wide, so a centre at x 900 still has a position but lies beyond the right
    // edge.
    scene.Find("Cube")->transform().SetPosition({900, 100, 0});
    EXPECT_EQ(Play(R"([{"click": "Cube"}])"), "script step 1 (click): \"Cube\" is outside the screen");
    // An inactive object counts as not found, even though its path is right.
    scene.Find("Canvas/Button")->SetActive(false);
    EXPECT_EQ(Play(R"([{"click": "Canvas/Button"}])"), "script step 1 (click): no active object \"Canvas/Button\"");
    EXPECT_EQ(clicks, 0);
}

// A name holding "/" (a menu item named after a page's path) is clicked by its escaped path, as the dump writes it.
TEST_F(AutomationClickTest, ANameWithASlashIsClickedByTheEscapedPathTheDumpGives) {
    scene.Find("Canvas/Button")->name = R"(item_res/{lang}/info.html)";
    engine.RunFrame(1.0 / 30.0);
    const auto dump = QUVO_Base::SceneDumpWriter::Build(engine);
    std::string dumped;
    for (const auto& entry : dump["objects"]) {
        if (entry["path"].get<std::string>().ends_with("info.html")) dumped = entry["path"];
    }
    EXPECT_EQ(dumped, R"(Canvas/item_res\/{lang}\/info.html)");
    // Without the escapes each "/" separates names, so this asks for four nested objects and finds
    // none.
    EXPECT_EQ(Play(R"([{"click": "Canvas/item_res/{lang}/info.html"}])"),
              R"(script step 1 (click): no active object "Canvas/item_res/{lang}/info.html")");
    EXPECT_EQ(Play(nlohmann::json::array({{{"click", dumped}}}).dump()), "");
    // The raw string holds two backslashes, which JSON reads as one, so the runner gets the same
    // escaped name as in the dump.
    EXPECT_EQ(Play(R"([{"click": "item_res\\/{lang}\\/info.html"}])"), "") << "a single name, anywhere";
    EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationClickTest, SceneDumpHasScreenRectanglesFromTheTopLeftAndTexts) {
    engine.RunFrame(1.0 / 30.0);
    const auto dump = QUVO_Base::SceneDumpWriter::Build(engine);
    const auto find = [&](const std::string& path) {
        for (const auto& entry : dump["objects"]) {
            if (entry["path"] == path) return entry;
        }
        return nlohmann::json();
    };
    // The dump counts y downwards: the button's top is at 250 from the bottom, so 300 - 250 = 50.
    EXPECT_EQ(find("Canvas/Button")["screenRect"], nlohmann::json::array({20, 50, 100, 50}));
    // The bounds span x 290 to 310 and y 90 to 110, so the top is at 300 - 110 = 190.
    EXPECT_EQ(find("Cube")["screenRect"], nlohmann::json::array({290, 190, 20, 20}));
    EXPECT_TRUE(find("Recorder")["screenRect"].is_null());
    const auto label = find("Canvas/Button/Label");
    bool hasText = false;
    for (const auto& component : label["components"]) {
        hasText = hasText || component.value("text", "") == "避難所";
    }
    EXPECT_TRUE(hasText) << label.dump();
}

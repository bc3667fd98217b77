/*
 * Checks visible parts of the shell: elements that switch their scene object and announce it,
 * windows that keep their cameras in step, the fade panel, and the start and menu windows. The
 * tests build small scenes in a real engine and advance time only through RunFrame and RunFrames,
 * so the timing is exact. Hooks and events write into one shared trace, whose order is most of
 * what is checked. Several tests keep an object inactive while its fields are filled in and then
 * activate it, since waking reads those fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "shell/ElementBase.h"
#include "shell/FadePanel.h"
#include "shell/InitWindow.h"
#include "shell/TopMenuWindow.h"
#include "shell/WindowBase.h"

using PelmoLib::Views::ElementBase;
using PelmoLib::Views::FadePanel;
using PelmoLib::Views::WindowBase;
using Trace = std::vector<std::string>;

namespace {

// Records its hooks and the object's active switch at each.
class TraceElement : public ElementBase {
  public:
    explicit TraceElement(Trace& trace) : trace(&trace) {}
    Trace* trace;

  protected:
    void Awake() override {
        // Recorded before the base class runs, so anything the base class triggers while waking
        // comes after it in the trace.
        trace->push_back("Awake");
        ElementBase::Awake();
    }
    void Appeared() override {
        // The "on" or "off" shows whether the object was switched before or after this hook ran.
        trace->push_back(std::string("Appeared ") + (sceneObject().activeSelf() ? "on" : "off"));
    }
    void DisAppeared() override {
        trace->push_back(std::string("DisAppeared ") + (sceneObject().activeSelf() ? "on" : "off"));
    }
};

// The order of the members matters: scene is taken from engine, and trace is declared first so
// that it outlives the engine's elements, which hold a pointer to it.
class ViewsTest : public ::testing::Test {
  protected:
    Trace trace;
    platform::Engine engine;
    platform::Scene& scene = engine.scene();

    TraceElement& Element(bool active = true) {
        auto& object = scene.CreateObject("element");
        // Set before the component is added, so that an element asked for as inactive does not
        // wake yet.
        object.SetActive(active);
        auto& element = object.AddComponent<TraceElement>(trace);
        element.OnPostAppeared.Subscribe([this] { trace.push_back("OnPostAppeared"); });
        element.OnPostDisAppeared.Subscribe([this] { trace.push_back("OnPostDisAppeared"); });
        return element;
    }
};

}  // namespace

TEST_F(ViewsTest, WritingTheSameValueTwiceSwitchesTheObjectEachTimeButFiresOnce) {
    auto& element = Element();
    EXPECT_EQ(trace, (Trace{"Awake"})) << "waking an active element fires nothing";
    element.SetVisibility(false);
    // Turns the object on behind the element's back. The element still counts as hidden, so the
    // next write repeats its value but has an object to switch off.
    element.sceneObject().SetActive(true);
    element.SetVisibility(false);
    EXPECT_FALSE(element.sceneObject().activeSelf()) << "the second write switches the object again";
    element.SetVisibility(true);
    EXPECT_EQ(trace, (Trace{"Awake", "DisAppeared off", "OnPostDisAppeared", "Appeared on", "OnPostAppeared"}));
}

TEST_F(ViewsTest, WithoutObjectSwitchOnlyTheLogicalVisibilityChanges) {
    auto& element = Element();
    // The hooks and events still fire, yet the object stays on, hence "DisAppeared on" in the
    // trace.
    element.canObjectVisibleChange = false;
    element.SetVisibility(false);
    EXPECT_FALSE(element.Visibility());
    EXPECT_TRUE(element.sceneObject().activeSelf());
    EXPECT_EQ(trace, (Trace{"Awake", "DisAppeared on", "OnPostDisAppeared"}));
}

TEST_F(ViewsTest, AHandlerThatWritesAgainCompletesBeforeTheOuterWrite) {
    auto& element = Element();
    // Subscribed after the fixture's own handler, so "OnPostDisAppeared" is recorded before the
    // nested write starts. That write runs through to "OnPostAppeared", and only then does the
    // outer event reach its remaining handler.
    element.OnPostDisAppeared.Subscribe([&] { element.SetVisibility(true); });
    element.OnPostDisAppeared.Subscribe([this] { trace.push_back("second handler"); });
    element.SetVisibility(false);
    EXPECT_TRUE(element.Visibility());
    EXPECT_TRUE(element.sceneObject().activeSelf());
    EXPECT_EQ(trace, (Trace{"Awake", "DisAppeared off", "OnPostDisAppeared", "Appeared on", "OnPostAppeared",
                            "second handler"}));
}

TEST_F(ViewsTest, ShowingAnElementNeverActiveRunsItsCreationInsideTheWriteAndAppearsOnce) {
    auto& element = Element(false);
    EXPECT_TRUE(trace.empty());
    // The element goes from true to false, so the hook and event fire although the object was
    // already off and has never woken.
    element.SetVisibility(false);  // keeps the default true until this first write
    // Switching the object on wakes it for the first time, so "Awake" lands between this call and
    // the "Appeared" hook.
    element.SetVisibility(true);
    EXPECT_EQ(trace, (Trace{"DisAppeared off", "OnPostDisAppeared", "Awake", "Appeared on", "OnPostAppeared"}));
}

TEST_F(ViewsTest, OtherCamerasFollowTheWindowCameraWithinTheFrame) {
    auto& object = scene.CreateObject("window");
    // Keeps the window asleep until both camera fields are set; activating it below copies the
    // rectangle for the first time.
    object.SetActive(false);
    auto& windowCamera = scene.CreateObject("cam", &object.transform()).AddComponent<platform::Camera>();
    auto& other = scene.CreateObject("other", &object.transform()).AddComponent<platform::Camera>();
    windowCamera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    auto& window = object.AddComponent<WindowBase>();
    window.windowCamera = &windowCamera;
    window.otherCameras = {&other};
    object.SetActive(true);
    EXPECT_EQ(other.rect, windowCamera.rect) << "on creation";
    windowCamera.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // A single frame must be enough to carry the new rectangle over.
    engine.RunFrame(0.1);
    EXPECT_EQ(other.rect, windowCamera.rect);
}

// A fade-out takes the picture from opaque to clear and a fade-in from clear to opaque. The
// arguments are the duration and the wait before it, in seconds.
TEST_F(ViewsTest, FadeInDuringFadeOutReplacesItWithoutItsCompletion) {
    auto& object = scene.CreateObject("fade");
    auto& image = object.AddComponent<platform::Image>();
    auto& panel = object.AddComponent<FadePanel>();
    EXPECT_FALSE(image.enabled()) << "idle, the picture draws nothing";
    panel.OnFadeInCompleted.Subscribe([this] { trace.push_back("in"); });
    panel.OnFadeOutCompleted.Subscribe([this] { trace.push_back("out"); });

    // The alpha of 0.3 is not used: the fade-out below starts from 1.
    panel.FadeColor({1.0f, 0.0f, 0.0f, 0.3f});
    panel.FadeOut(1.0f, 0.0f);
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(image.color, platform::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "a fade-out starts opaque in its colour";
    // 3 * 0.125 = 0.375 s of a fade lasting 1 s, so it is still under way when the fade-in
    // replaces it.
    engine.RunFrames(3, 0.125);
    EXPECT_LT(image.color.a, 1.0f);
    panel.FadeIn(0.5f, 0.25f);
    EXPECT_EQ(image.color.a, 0.0f);
    // These two frames take 0.25 s, which is just the wait.
    engine.RunFrames(2, 0.125);
    EXPECT_EQ(image.color.a, 0.0f) << "still waiting";
    // Another 0.25 s is half of the 0.5 s duration. A linear fade would stand at 0.5 here, so a
    // smaller alpha proves the ease.
    engine.RunFrames(2, 0.125);
    EXPECT_GT(image.color.a, 0.0f);
    EXPECT_LT(image.color.a, 0.5f) << "the flash-in ease starts slowly";
    // 2.5 s more would have let the replaced fade-out finish too, so a trace with "in" alone shows
    // that its completion was dropped.
    engine.RunFrames(20, 0.125);
    EXPECT_EQ(trace, (Trace{"in"}));
    EXPECT_EQ(image.color.a, 1.0f);
    // After a fade-in the picture must stay enabled to keep covering the screen; after a fade-out,
    // below, it is disabled.
    EXPECT_TRUE(image.enabled());
    EXPECT_FALSE(panel.IsFading());

    panel.FadeOut(0.25f, 0.0f);
    // 0.5 s, more than the 0.25 s the fade-out needs.
    engine.RunFrames(4, 0.125);
    EXPECT_EQ(trace, (Trace{"in", "out"}));
    EXPECT_FALSE(image.enabled());
}

TEST_F(ViewsTest, NextButtonStaysHiddenUntilEnabledAndRaisesGotoNext) {
    auto& object = scene.CreateObject("init");
    object.SetActive(false);
    auto& button = scene.CreateObject("next", &object.transform()).AddComponent<platform::Button>();
    auto& loading = scene.CreateObject("loading", &object.transform());
    auto& window = object.AddComponent<QUVO_Base::InitWindow>();
    window.btnGotoNext = &button;
    window.loadingIndicator = &loading;
    int next = 0;
    window.OnGotoNext.Subscribe([&] { ++next; });
    // Showing the window activates its object for the first time, after both fields were set.
    window.SetVisibility(true);
    EXPECT_FALSE(button.sceneObject().activeSelf()) << "hidden although the window is shown";
    EXPECT_TRUE(loading.activeSelf());
    window.EnableGotoNextButton();
    EXPECT_TRUE(button.sceneObject().activeSelf());
    EXPECT_FALSE(loading.activeSelf()) << "the loading indicator stays after loading";
    // Raises the click event directly, without any pointer input.
    button.onClick.Raise();
    EXPECT_EQ(next, 1);
}

TEST_F(ViewsTest, TopMenuNumbersTheActiveButtonsInHierarchyOrder) {
    auto& object = scene.CreateObject("top");
    object.SetActive(false);
    auto& group = scene.CreateObject("group", &object.transform());
    std::vector<platform::Button*> buttons;
    for (const char* name : {"a", "b", "c"}) {
        buttons.push_back(&scene.CreateObject(name, &group.transform()).AddComponent<platform::Button>());
    }
    // A nested button comes after its parent's earlier siblings' subtrees, depth first.
    buttons.push_back(&scene.CreateObject("nested", &buttons[0]->transform()).AddComponent<platform::Button>());
    // Hidden before the window wakes, so it is left out of the numbering: "a" gets 0, "nested" 1
    // and "c" 2.
    buttons[1]->sceneObject().SetActive(false);
    auto& window = object.AddComponent<QUVO_Base::TopMenuWindow>();
    window.menuBtnGrp = &group;
    std::vector<int> pressed;
    window.OnGotoHazardMap.Subscribe([&](int i) { pressed.push_back(i); });
    object.SetActive(true);
    buttons[2]->onClick.Raise();
    buttons[3]->onClick.Raise();
    buttons[0]->onClick.Raise();
    // Showing the button later gives it no number, and its click adds nothing to the list.
    buttons[1]->sceneObject().SetActive(true);
    buttons[1]->onClick.Raise();
    EXPECT_EQ(pressed, (std::vector<int>{2, 1, 0})) << "the hidden button took no number";
}

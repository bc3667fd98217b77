/*
 * Drives the scene state machine through its transition service, with screens that write what
 * happens to them into one shared trace. The fixture joins that trace, an engine and an owner that
 * gives the states their window, screens and initialisation flag. Each test starts with
 * Initialize, which enters Init, then moves on by frames, by a screen's request or by direct
 * calls, and compares three things: the current state, the trace since it was last taken, and the
 * logged changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "shell/InitWindow.h"
#include "shell/LogService.h"
#include "shell/ScenePresenter.h"
#include "shell/SceneStateBase.h"
#include "shell/SceneStateOwner.h"
#include "shell/SceneTransitionService.h"
#include "shell/StateMachine.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using PelmoLib::Presenters::ScenePresenter;
using Trace = std::vector<std::string>;

namespace {

// A screen that records what the states do to it.
class TraceScreen : public ScenePresenter {
  public:
    // Keeps a pointer to the caller's trace, so both screens append to one list and the order
    // between them can be checked.
    TraceScreen(Trace& trace, std::string name) : trace(&trace), name(std::move(name)) {}

    using ScenePresenter::StartScene;
    void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) override {
        ScenePresenter::StartScene(position, rotation, canOperation);
        trace->push_back("start " + name + (canOperation ? " operable" : ""));
    }
    void EndScene() override {
        ScenePresenter::EndScene();
        trace->push_back("end " + name);
    }
    // Records hiding alone and does not call the base, so a call that shows the screen leaves no
    // entry in the trace.
    void SetVisibility(bool visibility) override {
        if (!visibility) trace->push_back("hide " + name);
    }
    // Lets a test ask to leave the screen; the state listening to it changes the scene within this
    // call, with no Update needed.
    void RequestEnd() { InvokeSceneEndRequest(); }

  private:
    Trace* trace;
    std::string name;
};

// Stands for the application object: a real start window, two recording screens, and a scene initialisation that
// finishes when the test says so.
class TraceOwner : public SceneStateOwner {
  public:
    // The window's object is made inactive before InitWindow is added, so btnGotoNext is set
    // before the window is first shown.
    TraceOwner(platform::Scene& scene, Trace& trace) : trace(trace) {
        auto& windowObject = scene.CreateObject("InitWindow");
        windowObject.SetActive(false);
        button = &scene.CreateObject("NextButton", &windowObject.transform()).AddComponent<platform::Button>();
        window = &windowObject.AddComponent<InitWindow>();
        window->btnGotoNext = button;
        top = &scene.CreateObject("TopMenu").AddComponent<TraceScreen>(trace, "top");
        map = &scene.CreateObject("HazardMap").AddComponent<TraceScreen>(trace, "map");
    }

    platform::Ref<InitWindow> StartWindow() const override { return window; }
    ScenePresenter& TopMenuScreen() const override { return *top; }
    ScenePresenter& HazardMapScreen() const override { return *map; }
    // Leaves "hide top" and "hide map" in the trace, in that order; the window is a real
    // InitWindow and records nothing.
    void InvisibleAll() override {
        top->SetVisibility(false);
        map->SetVisibility(false);
        window->SetVisibility(false);
    }
    // Does no work beyond the trace entry, so the scene counts as initialised when a test sets the
    // flag, however many frames have run.
    void SceneInitialize() override { trace.push_back("SceneInitialize"); }
    bool IsSceneInitialized() const override { return initialized; }
    SceneTransitionService* SceneTransSvs() const override { return &service; }

    Trace& trace;
    platform::Button* button = nullptr;
    InitWindow* window = nullptr;
    TraceScreen* top = nullptr;
    TraceScreen* map = nullptr;
    bool initialized = false;
    // Members are built in declaration order, before the constructor body creates the window and
    // screens, so those pointers are still null when the machine receives the owner. No state may
    // be entered until the owner is complete; the tests do that with Initialize.
    PelmoLib::States::StateMachine<SceneStateOwner> machine{*this};
    // Must come after machine, which it is built from. It is mutable because the const
    // SceneTransSvs hands out a non-const pointer.
    mutable SceneTransitionService service{machine};
};

class SceneStatesTest : public ::testing::Test {
  protected:
    Trace trace;
    platform::Engine engine;
    // Declared last because it is built from the engine's scene and the trace, which must both
    // exist first and outlive it.
    TraceOwner owner{engine.scene(), trace};

    // The flag is static and shared by the whole program, so TearDown clears it again for the
    // tests that follow.
    void SetUp() override { PelmoLib::LogService::isDebugMode = true; }
    void TearDown() override { PelmoLib::LogService::isDebugMode = false; }

    SceneStateType State() const { return owner.service.CurrentSceneState(); }
    // Reads the button object's own flag, so the answer does not depend on whether the parent
    // window is shown.
    bool NextButtonShown() const { return owner.button->sceneObject().activeSelf(); }
    // Takes the recorded trace, so each step checks only what it did.
    Trace Took() { return std::exchange(trace, {}); }
    // Unlike Took, this consumes nothing: each call returns the changes logged so far in the test,
    // so the expected lists start from Init.
    static Trace Changes() {
        Trace found;
        for (const auto& line : testsupport::LogCapture::Current().Messages()) {
            if (line.find("ChangeSceneState:") != std::string::npos) found.push_back(line);
        }
        return found;
    }
};

// Allows the states its constructor lists, or any when it lists none.
class ListedState : public SceneStateBase {
  public:
    explicit ListedState(std::optional<std::vector<SceneStateType>> next) : next(std::move(next)) {}

  protected:
    std::optional<std::vector<SceneStateType>> CreateCanNextStates() override { return next; }

  private:
    std::optional<std::vector<SceneStateType>> next;
};

}  // namespace

TEST_F(SceneStatesTest, InitOffersTheNextButtonOnceInitialisedAndLeavesOnTheFrameAfterItIsPressed) {
    owner.service.Initialize();
    EXPECT_EQ(State(), SceneStateType::Init);
    EXPECT_EQ(Took(), (Trace{"hide top", "hide map", "SceneInitialize"}));
    EXPECT_TRUE(owner.window->Visibility());
    owner.machine.Update();
    EXPECT_FALSE(NextButtonShown()) << "not offered while the scene initialises";

    // The flag takes effect at the next Update, which offers the button; the Update after that
    // shows that offering it is not enough to leave Init.
    owner.initialized = true;
    owner.machine.Update();
    EXPECT_TRUE(NextButtonShown());
    owner.machine.Update();
    EXPECT_EQ(State(), SceneStateType::Init) << "waits for the button";

    owner.button->onClick.Raise();
    EXPECT_EQ(State(), SceneStateType::Init) << "the change waits for the next frame";
    owner.machine.Update();
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    EXPECT_FALSE(owner.window->Visibility());
    EXPECT_FALSE(owner.window->OnGotoNext.HasSubscribers()) << "Init's exit unsubscribes";
    // Two more frames give a repeated InitSceneEnded the chance to show up as an extra TopMenu
    // line in the log.
    owner.machine.Update();
    owner.machine.Update();
    EXPECT_EQ(Changes(), (Trace{"ChangeSceneState:Init", "ChangeSceneState:TopMenu"})) << "InitSceneEnded runs once";
}

TEST_F(SceneStatesTest, TheScreensAskToBeLeftAndEachStateStartsAndEndsOnlyItsOwn) {
    owner.service.Initialize();
    // Ends Init directly, without the button or a frame. The trace then holds both entries: the
    // first three items come from Init, the last three from TopMenu, which hides everything before
    // starting its own screen.
    owner.service.InitSceneEnded(true);
    EXPECT_EQ(Took(), (Trace{"hide top", "hide map", "SceneInitialize", "hide top", "hide map", "start top operable"}));

    owner.top->RequestEnd();
    EXPECT_EQ(State(), SceneStateType::HazardMap);
    // "end top" comes first because the old state's exit runs before the new state's entry.
    EXPECT_EQ(Took(), (Trace{"end top", "hide top", "hide map", "start map operable"}));
    owner.top->RequestEnd();
    EXPECT_EQ(Took(), Trace{}) << "the top menu's request is no longer heard";

    owner.map->RequestEnd();
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    EXPECT_EQ(Took(), (Trace{"end map", "hide top", "hide map", "start top operable"}));
    owner.map->RequestEnd();
    EXPECT_EQ(Took(), Trace{});
    EXPECT_EQ(Changes(), (Trace{"ChangeSceneState:Init", "ChangeSceneState:TopMenu", "ChangeSceneState:HazardMap",
                                "ChangeSceneState:TopMenu"}));
}

TEST_F(SceneStatesTest, NoneIsIgnoredAndTheCurrentStateCanBeEnteredAgain) {
    owner.service.Initialize();
    owner.service.InitSceneEnded(true);
    // Discards the entries from start-up, so the checks below see only what the two requests do.
    Took();
    owner.service.ChangeSceneRequest(SceneStateType::None);
    EXPECT_EQ(State(), SceneStateType::TopMenu);
    EXPECT_EQ(Took(), Trace{});

    // Asking for the current state is a full exit and entry, not a no-op: the screen ends and
    // starts again, and the change is logged a second time.
    owner.service.ChangeSceneRequest(SceneStateType::TopMenu);
    EXPECT_EQ(Took(), (Trace{"end top", "hide top", "hide map", "start top operable"}));
    EXPECT_EQ(owner.top->OnSceneEndRequest.SubscriberCount(), 1u) << "one subscription, not two";
    EXPECT_EQ(Changes(), (Trace{"ChangeSceneState:Init", "ChangeSceneState:TopMenu", "ChangeSceneState:TopMenu"}));
}

TEST_F(SceneStatesTest, AFailureWhileEnteringInitEndsInErrorThroughANestedTransition) {
    // Has to be declared before Initialize, since an undeclared error line in the log fails the
    // test.
    testsupport::LogCapture::Current().ExpectError("Init:the start window failed");
    // The exception is raised inside Init's entry, when the window reports that it has appeared.
    // The failure turns into a change to Error while the change to Init is still under way.
    owner.window->OnPostAppeared.Subscribe(
        [] { throw platform::InvalidOperationException("the start window failed"); });
    owner.service.Initialize();
    EXPECT_EQ(State(), SceneStateType::Error);
    // The nested change to Error is logged before the outer one that entered Init.
    EXPECT_EQ(Changes(), (Trace{"ChangeSceneState:Error", "ChangeSceneState:Init"}));
    EXPECT_EQ(Took(), (Trace{"hide top", "hide map"})) << "Init's enter stopped at the failure";
    owner.initialized = true;
    // With the flag set, an Init that was still running would offer the button on the first of
    // these frames; 40 of them leave both the state and the button as they were.
    for (int i = 0; i < 40; ++i) owner.machine.Update();
    EXPECT_EQ(State(), SceneStateType::Error);
    EXPECT_TRUE(owner.window->sceneObject().activeSelf()) << "Error leaves the screen as the failing state left it";
    EXPECT_FALSE(NextButtonShown());
}

TEST(SceneStateBase, AllowsTheListedStatesOrAnyWithoutAList) {
    using enum SceneStateType;
    struct Case {
        std::optional<std::vector<SceneStateType>> next;
        std::vector<SceneStateType> allowed;
    };
    // No list and an empty list are opposites: nullopt allows all five states, an empty vector
    // allows none. The third case also leaves out TopMenu, the state's own number, so a state may
    // re-enter itself only if its list says so.
    const std::vector<Case> cases{
        {std::nullopt, {None, Init, TopMenu, HazardMap, Error}},
        {std::vector<SceneStateType>{}, {}},
        {std::vector<SceneStateType>{HazardMap, Error}, {HazardMap, Error}},
    };
    for (const auto& c : cases) {
        ListedState state(c.next);
        // Gives the state its number, which StateNum must return. States are passed as plain
        // integers here, hence the casts.
        state.Initialize(static_cast<int>(TopMenu));
        EXPECT_EQ(state.StateNum(), static_cast<int>(TopMenu));
        for (const auto type : {None, Init, TopMenu, HazardMap, Error}) {
            const bool listed = std::find(c.allowed.begin(), c.allowed.end(), type) != c.allowed.end();
            EXPECT_EQ(state.CanChangeState(static_cast<int>(type)), listed) << static_cast<int>(type);
        }
    }
}

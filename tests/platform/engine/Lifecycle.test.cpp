/*
 * Pins the order in which the engine calls component hooks while objects are activated, moved,
 * destroyed, paused or quit, also when a hook itself changes the scene. The tests attach
 * HookRecorder components that append to one shared log, drive the engine by frames or direct
 * calls, and compare what was logged since the last Take. Routines are followed through counters
 * and their handles instead. Taking the log empties it, so the position of each Take call decides
 * which hooks the next comparison sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HookRecorder.h"
#include "platform/core/Delays.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"

using namespace platform;
using enginetest::HookRecorder;
using Log = std::vector<std::string>;

namespace {

// scene is bound from engine and so must stay declared after it. The recorders hold a reference to
// the one log, which is why hooks of different objects appear there in a single order.
class LifecycleTest : public ::testing::Test {
  protected:
    Log log;  // outlives the engine, whose destruction runs the hooks that write it
    Engine engine;
    Scene& scene = engine.scene();

    // The object owns the recorder, so the returned reference ends with the component or its
    // object.
    HookRecorder& Add(SceneObject& object, const std::string& tag) {
        return object.AddComponent<HookRecorder>(log, tag);
    }
    // The log since the last call.
    Log Take() { return std::exchange(log, {}); }
};

}  // namespace

TEST_F(LifecycleTest, HooksOfAComponentAddedToAnActiveObjectAcrossItsLife) {
    SceneObject& object = scene.CreateObject("a");
    Add(object, "a");
    // Both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));

    engine.RunFrames(2, 0.1);
    // Start comes once, ahead of the first Update; the second frame adds just Update and
    // LateUpdate.
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));

    object.SetActive(false);
    engine.RunFrame(0.1);
    object.SetActive(true);
    // The frame run while the object was inactive leaves no entry, and reactivation repeats
    // neither Awake nor Start.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnEnable"}));

    const Ref<SceneObject> ref(object);
    // Destroy is deferred: the reference still holds after the call, and the object gets the
    // Update and LateUpdate of the coming frame before its closing hooks. From then on the Ref
    // tests false and throws on access.
    Scene::Destroy(object);
    EXPECT_TRUE(ref);
    engine.RunFrame(0.1);
    EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_THROW((void)ref->name, NullReferenceException);
}

TEST_F(LifecycleTest, CreationHookRunsInsideSetActiveOnceAndStartWaitsForTheNextFrame) {
    SceneObject& object = scene.CreateObject("a");
    object.SetActive(false);
    Add(object, "a");
    engine.RunFrame(0.1);
    EXPECT_TRUE(Take().empty());

    // The first activation runs Awake within the call. The second round shows that Awake is not
    // repeated, and with no frame in between, Start is still due.
    object.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnEnable"}));
    engine.RunFrame(0.1);
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildActivatedUnderAnInactiveParentWaitsForTheParent) {
    SceneObject& parent = scene.CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("c", &parent.transform());
    child.SetActive(false);
    Add(parent, "p");
    Add(child, "c");

    // activeSelf is the object's own flag, while activeInHierarchy also needs active ancestors.
    // Setting the flag under an inactive parent therefore runs no hook yet.
    child.SetActive(true);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    // The parent finishes both of its hooks before the child gets its first.
    EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStartedUntilEnabled) {
    SceneObject& object = scene.CreateObject("a");
    object.SetActive(false);
    HookRecorder& recorder = Add(object, "a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    engine.RunFrame(0.1);
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start wait for the component's own flag.
    EXPECT_EQ(Take(), (Log{"a.Awake"}));

    recorder.SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"a.OnEnable"}));
    engine.RunFrame(0.1);
    recorder.SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsTheHooksOfTheWholeSubtreeInsideTheCall) {
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    // This object is deactivated before it gets its recorder, so the recorder was never awoken and
    // must get no closing hooks either: no "n" entry appears below.
    SceneObject& never = scene.CreateObject("n", &parent.transform());
    never.SetActive(false);
    Add(never, "n");
    Take();
    const Ref<SceneObject> childRef(child);

    Scene::DestroyImmediate(parent);
    // Two passes over the subtree, each parent first: everything is disabled before the first
    // OnDestroy runs.
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    SceneObject& object = scene.CreateObject("a");
    HookRecorder& first = Add(object, "a");
    engine.RunFrame(0.1);
    // The action clears its own member so that it adds a single "b". That is possible while it
    // runs because Record calls a copy.
    first.onUpdate = [&] {
        first.onUpdate = nullptr;
        Add(object, "b");
    };
    Take();

    engine.RunFrame(0.1);
    // The new component wakes at once but gets no LateUpdate in this frame, since its Start has
    // not run.
    EXPECT_EQ(Take(), (Log{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    engine.RunFrame(0.1);
    EXPECT_EQ(Take(), (Log{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingDuringTheUpdateWalkSkipsTheDestroyed) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    SceneObject& c = scene.CreateObject("c");
    HookRecorder& first = Add(a, "a");
    Add(b, "b");
    Add(c, "c");
    engine.RunFrame(0.1);
    Take();

    // The walk is at a when b, not yet visited, and the running component itself are destroyed.
    // The walk must skip b and still reach c.
    first.onUpdate = [&] {
        Scene::DestroyImmediate(b);
        Scene::DestroyImmediate(first);
    };
    engine.RunFrame(0.1);
    EXPECT_EQ(Take(), (Log{"a.Update", "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy", "c.Update",
                           "c.LateUpdate"}));
    // Destroying the component leaves its object alive without it.
    EXPECT_EQ(a.GetComponent<HookRecorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyFromInsideADestructionHookWaitsUntilThatDestructionEnds) {
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent.transform());
    SceneObject& other = scene.CreateObject("o");
    Add(parent, "p");
    Add(other, "o");
    HookRecorder& inner = Add(child, "c");
    // Freeing the parent here would free the child while its hook runs: both wait until the hook is done.
    inner.onDestroy = [&] {
        Scene::DestroyImmediate(parent);
        Scene::DestroyImmediate(other);
        log.push_back("hook returns");
    };
    Take();

    Scene::DestroyImmediate(child);
    // "hook returns" precedes the entries of p and o, so neither request ran inside the hook. They
    // are then served in the order they were made, and c does not appear a second time under p.
    EXPECT_EQ(Take(), (Log{"c.OnDisable", "c.OnDestroy", "hook returns", "p.OnDisable", "p.OnDestroy", "o.OnDisable",
                           "o.OnDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(LifecycleTest, HooksThatChangeActivationMidWalkLeaveConsistentState) {
    SceneObject& parent = scene.CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("c", &parent.transform());
    HookRecorder& outer = Add(parent, "p");
    Add(child, "c");
    // The parent's creation hook deactivates its own object: nothing below it may be enabled.
    outer.onAwake = [&] { parent.SetActive(false); };

    parent.SetActive(true);
    // After its Awake the parent is inactive again, so its OnEnable is dropped and the child is
    // not even awoken.
    EXPECT_EQ(Take(), (Log{"p.Awake"}));
    EXPECT_FALSE(child.GetComponent<HookRecorder>()->isActiveAndEnabled());

    outer.onAwake = nullptr;
    parent.SetActive(true);
    // The parent's Awake already ran and is not repeated; the child catches up with both of its
    // hooks.
    EXPECT_EQ(Take(), (Log{"p.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsUnderDestructionCannotBeMovedAndTheirNewChildrenGetNoHooks) {
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent.transform());
    SceneObject& safe = scene.CreateObject("safe");
    HookRecorder& dying = Add(child, "c");
    bool moveRefused = false;
    // This runs while the parent's destruction is under way. Moving the child out must throw, and
    // the object created below it must stay silent: no "late" entry is logged.
    dying.onDisable = [&] {
        try {
            child.transform().SetParent(&safe.transform());
        } catch (const InvalidOperationException&) {
            moveRefused = true;
        }
        Add(scene.CreateObject("late", &child.transform()), "late");
    };
    Take();

    Scene::DestroyImmediate(parent);
    EXPECT_TRUE(moveRefused);
    EXPECT_EQ(Take(), (Log{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(safe.transform().childCount(), 0u);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& object = scene.CreateObject("a");
    Add(object, "a");
    Take();

    // Activity follows the ancestors, so a change of parent runs hooks within the call. Going back
    // to the root enables the component again without a second Awake.
    object.transform().SetParent(&hidden.transform());
    EXPECT_EQ(Take(), (Log{"a.OnDisable"}));
    object.transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Log{"a.OnEnable"}));
}

TEST_F(LifecycleTest, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
    testsupport::LogCapture::Current().ExpectError("targetCamera is null ");
    SceneObject& a = scene.CreateObject("a");
    HookRecorder& failing = Add(a, "a");
    Add(scene.CreateObject("b"), "b");
    failing.onStart = [] { throw NullReferenceException("targetCamera is null "); };
    Take();

    engine.RunFrame(0.1);
    // The recorder logs before it runs its action, so "a.Start" appears although it throws. Both b
    // and the failing component itself carry on in the same frame.
    EXPECT_EQ(Take(), (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("targetCamera is null "));
}

TEST_F(LifecycleTest, RoutinesStopWithTheirObjectButNotWhenOnlyTheComponentIsDisabled) {
    SceneObject& object = scene.CreateObject("a");
    HookRecorder& owner = Add(object, "a");
    int ticks = 0;
    // The routine waits before it counts, so starting it adds nothing and each frame adds one. A
    // coroutine lambda reads its captures through the closure object, so tick and ticks must
    // outlive the running routine.
    auto tick = [&](CancellationToken token) -> Task<> {
        while (true) {
            co_await NextFrame(token);
            ++ticks;
        }
    };
    RoutineHandle routine = owner.StartRoutine(tick);
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(ticks, 2);

    owner.SetEnabled(false);
    engine.RunFrame(0.1);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(routine.IsRunning());

    // Deactivation stops the routine within the call, and reactivation does not resume it: ticks
    // stays at 3.
    object.SetActive(false);
    EXPECT_FALSE(routine.IsRunning());
    object.SetActive(true);
    engine.RunFrame(0.1);
    EXPECT_EQ(ticks, 3);

    // The second routine is stopped by the loss of its component before its first frame, so it
    // never counts.
    RoutineHandle second = owner.StartRoutine(tick);
    Scene::DestroyImmediate(owner);
    EXPECT_FALSE(second.IsRunning());
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(LifecycleTest, RoutineOnAnInactiveObjectDoesNotStart) {
    testsupport::LogCapture::Current().ExpectError("is inactive");
    SceneObject& object = scene.CreateObject("sleeper");
    HookRecorder& owner = Add(object, "a");
    object.SetActive(false);
    bool ran = false;
    // The body would set ran before any wait, so even a start that was cancelled at once would
    // show.
    auto body = [&](CancellationToken) -> Task<> {
        ran = true;
        co_return;
    };
    EXPECT_FALSE(owner.StartRoutine(body).IsRunning());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("Routine couldn't be started because the object 'sleeper'"));
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponentsAndQuitDestroysTheScene) {
    Add(scene.CreateObject("a"), "a");
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    Add(off, "off");
    Take();

    engine.SetPaused(true);
    // Repeating the same state sends no second Pause.
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    // The inactive object's recorder was never awoken and gets no hook, not even while the scene
    // is torn down.
    EXPECT_EQ(Take(), (Log{"a.Pause", "a.Resume", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0u);
    engine.RunFrame(0.1);
    // No frame ran before Quit, and a frame requested afterwards is not counted.
    EXPECT_EQ(engine.time().frameCount, 0);
}

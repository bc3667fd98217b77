/*
 * Checks the order of work inside a frame, what happens when hooks call back into the engine, and
 * how queued input is spread over frames. Recorders attached to scene objects write each hook into
 * a shared log, which is then compared as a whole. Frame length is passed in by the tests, so
 * times and counts are exact and don't depend on the machine.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HookRecorder.h"
#include "platform/core/Delays.h"
#include "platform/engine/Transform.h"

using namespace platform;
using enginetest::HookRecorder;
using Log = std::vector<std::string>;

// The first frame gets the start-up hooks out of the way before the log is cleared. In frame 2 the
// update starts a coroutine, which resumes in frame 3 between Update and LateUpdate. The destroy
// call in frame 3 takes effect only after rendering, so the object still gets its LateUpdate. The
// clock ends at 0.5 + 0.5 + 0.25 = 1.25.
TEST(EngineTest, OneFrameRunsUpdateThenContinuationsThenLateUpdateThenRenderThenDestruction) {
    Log log;
    Engine engine;
    engine.SetRenderCallback([&] { log.push_back("render"); });
    SceneObject& object = engine.scene().CreateObject("a");
    HookRecorder& recorder = object.AddComponent<HookRecorder>(log, "a");
    engine.RunFrame(0.5);

    auto waitAFrame = [&]() -> Task<> {
        co_await NextFrame();
        log.push_back("continuation at " + std::to_string(engine.time().frameCount));
    };
    Task<> waiting;
    recorder.onUpdate = [&] {
        recorder.onUpdate = nullptr;
        waiting = waitAFrame();
    };
    log.clear();
    engine.RunFrame(0.5);
    recorder.onUpdate = [&] { Scene::Destroy(object); };
    engine.RunFrame(0.25);

    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate", "render", "a.Update", "continuation at 3", "a.LateUpdate", "render",
                        "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(engine.time().frameCount, 3);
    EXPECT_DOUBLE_EQ(engine.time().time, 1.25);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.25f);
    EXPECT_EQ(engine.scheduler().FrameCount(), 3);
}

// The delay counts from the latest frame time, 0.1, and so is due at 0.35. The next frame is at
// 0.2 and must not finish it; the two after that reach 0.3 and 0.4.
TEST(EngineTest, DelayStartedInUpdateResumesInTheFirstFrameAtItsTime) {
    Engine engine;
    bool done = false;
    auto wait = [&]() -> Task<> {
        co_await Delay(0.25);
        done = true;
    };
    engine.RunFrame(0.1);
    Task<> task = wait();
    engine.RunFrame(0.1);
    EXPECT_FALSE(done);
    engine.RunFrames(2, 0.1);
    EXPECT_TRUE(done);
}

// A nested frame would run the hooks again in the middle of their own pass. The refused call
// throws to the hook and isn't counted, so the frame number stays 1.
TEST(EngineTest, RunFrameInsideAFrameIsRefused) {
    Log log;
    Engine engine;
    HookRecorder& recorder = engine.scene().CreateObject("a").AddComponent<HookRecorder>(log, "a");
    bool refused = false;
    recorder.onUpdate = [&] {
        try {
            engine.RunFrame(0.1);
        } catch (const InvalidOperationException&) {
            refused = true;
        }
    };
    engine.RunFrame(0.1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(engine.time().frameCount, 1);
}

// Quit only makes a request: the hook goes on, LateUpdate still runs, and then the quit and
// destruction hooks follow. Two frames are asked for, but the count stops at 2 because the second
// of them never starts.
TEST(EngineTest, QuitFromAHookWaitsForTheEndOfTheFrame) {
    Log log;
    Engine engine;
    HookRecorder& recorder = engine.scene().CreateObject("a").AddComponent<HookRecorder>(log, "a");
    engine.RunFrame(0.1);
    recorder.onUpdate = [&] {
        engine.Quit();
        log.push_back("still here");
    };
    log.clear();
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(log, (Log{"a.Update", "still here", "a.LateUpdate", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(engine.isQuitting());
    EXPECT_EQ(engine.time().frameCount, 2);
}

TEST(EngineTest, DestructionHooksAtShutdownStillReachTheScene) {
    Log log;
    auto engine = std::make_unique<Engine>();
    HookRecorder& recorder = engine->scene().CreateObject("a").AddComponent<HookRecorder>(log, "a");
    engine->scene().CreateObject("b");
    std::size_t rootsSeen = 0;
    Engine* running = engine.get();  // the unique_ptr reads null while it deletes
    // Hooks may use the scene during shutdown, so it must stay alive until they have run. Of the
    // two roots, one is still counted here.
    recorder.onDestroy = [&] { rootsSeen = running->scene().rootCount(); };
    engine.reset();
    EXPECT_EQ(log.back(), "a.OnDestroy");
    EXPECT_EQ(rootsSeen, 1u);
}

// A press and release handled in one frame would leave the button up and the click easy to miss.
// The release is therefore held back to the next frame, and so is all that was queued behind it:
// frame 1 stops at position (12, 22), and the scroll arrives in frame 2. The up flag and the
// scroll last a single frame.
TEST(InputTest, QuickClickBetweenFramesShowsItsPressAndReleaseInTwoFrames) {
    Input input;
    input.QueueButton(0, true, {10, 20});
    input.QueuePointerMove({12, 22});
    input.QueueButton(0, false, {14, 24});
    input.QueueScroll({0, 1});

    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(12, 22));
    EXPECT_EQ(input.mouseScrollDelta(), Vector2::zero());

    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(14, 24));
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 1));

    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mouseScrollDelta(), Vector2::zero());
}

// Events for different keys and buttons don't hold each other back, so both presses show in one
// frame. Button 7 is out of range; queuing or reading it is harmless and gives false.
TEST(InputTest, KeysAndButtonsChangeIndependentlyAndBadButtonsReadFalse) {
    Input input;
    input.QueueKey(KeyCode::Escape, true);
    input.QueueButton(1, true, {1, 1});
    input.QueueButton(7, true, {1, 1});
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(7));

    input.QueueKey(KeyCode::Escape, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    // Button 1 had no further event, so it stays held while the key is released.
    EXPECT_TRUE(input.GetMouseButton(1));
}

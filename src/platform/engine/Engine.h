#pragma once

#include <functional>
#include <memory>

#include "platform/core/FrameScheduler.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace platform {

// The frame loop. One frame: the clock advances and the input queue is applied; pending Start hooks, then
// Update hooks; due task continuations, timers and the main-thread queue; LateUpdate hooks; the render callback;
// deferred destruction. The window layer calls RunFrame at the target frame rate; tests call RunFrames, which
// drives the same frames on a manual clock without sleeping.
class Engine {
  public:
    using RenderCallback = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    FrameScheduler& scheduler() { return scheduler_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }

    // Frames per second the window layer aims at; -1 leaves it to the platform.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    void SetRenderCallback(RenderCallback render) { render_ = std::move(render); }

    // Throws InvalidOperationException when called from inside a frame. Does nothing after Quit.
    void RunFrame(double deltaTime);
    void RunFrames(int count, double deltaTime);

    bool isPaused() const { return paused_; }
    // Delivers OnApplicationPause to the active components when the state changes.
    void SetPaused(bool paused);

    // Delivers OnApplicationQuit, then destroys the scene with its hooks; from inside a frame, at the end of it,
    // so that no component is freed while its hook runs. The window layer closes afterwards.
    void Quit();
    bool isQuitting() const { return quitting_ || quitRequested_; }

  private:
    void RunPhases(double deltaTime);

    FrameScheduler scheduler_;
    Time time_;
    Input input_;
    Screen screen_;
    RenderCallback render_;
    int targetFrameRate_ = -1;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool quitRequested_ = false;
    // Declared last so that it goes first, while the clock and the scheduler still serve its hooks.
    std::unique_ptr<Scene> scene_;
};

}  // namespace platform

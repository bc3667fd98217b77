/*
 * Drives frames and the shutdown of the scene. RunFrame guards against nesting and carries out a
 * postponed quit, while RunPhases fixes the order of work within the frame. Pausing only notifies
 * the scene; frames keep running if the caller keeps asking for them.
 */
#include "platform/engine/Engine.h"

#include <exception>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

namespace platform {

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {}

// Clearing before the scene goes lets destruction hooks still reach the scene through the engine.
Engine::~Engine() { scene_->Clear(); }

void Engine::RunFrame(double deltaTime) {
    if (isQuitting()) {
        return;
    }
    if (inFrame_) {
        throw InvalidOperationException("A frame cannot start inside another frame");
    }
    // Clears the flag even when a phase throws. It must be cleared before Quit below, which would
    // otherwise only record the request again.
    struct FrameScope {
        bool& inFrame;
        explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameScope() { inFrame = false; }
    };
    {
        FrameScope scope(inFrame_);
        RunPhases(deltaTime);
    }
    if (quitRequested_) {
        Quit();
    }
}

void Engine::RunPhases(double deltaTime) {
    time_.deltaTime = static_cast<float>(deltaTime);
    // The totals add the double, not the float copy, and advance before any hook reads them.
    time_.time += deltaTime;
    time_.realtimeSinceStartup += deltaTime;
    ++time_.frameCount;
    scheduler_.BeginFrame(time_.time, time_.frameCount);
    input_.BeginFrame();

    scene_->RunUpdate();
    scheduler_.RunDue();
    scene_->RunLateUpdate();
    if (render_) {
        // A std::exception from rendering is logged here, so deferred destruction still follows.
        try {
            render_();
        } catch (const std::exception& error) {
            EngineLog::Error(error.what());
        }
    }
    scene_->RunDeferredDestroy();
}

void Engine::RunFrames(int count, double deltaTime) {
    for (int i = 0; i < count; ++i) {
        RunFrame(deltaTime);
    }
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    scene_->NotifyApplicationPause(paused);
}

void Engine::Quit() {
    if (quitting_) {
        return;
    }
    if (inFrame_) {
        quitRequested_ = true;
        return;
    }
    // Set before the hooks run, so a Quit called from one of them returns at once.
    quitting_ = true;
    scene_->NotifyApplicationQuit();
    scene_->Clear();
}

}  // namespace platform

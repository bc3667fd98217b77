#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/AutomationScript.h"
#include "app/DesktopDevice.h"
#include "platform/engine/Engine.h"
#include "platform/qt/IRenderSurface.h"

namespace QUVO_Base {

// Plays a script on the frame loop: called after every frame, it does the steps that are due and queues their
// input for the next frames. A step that cannot be done fails the run with its message.
class AutomationRunner {
  public:
    // Frames per second of a scripted run: "wait" and "drag" seconds become frames at this rate.
    static constexpr int kFramesPerSecond = 30;

    // The device steps (pose, location, gps, camera) need the desktop's device; dumps show it when there is one.
    AutomationRunner(platform::Engine& engine, platform::IRenderSurface& surface, AutomationScript script,
                     DesktopDevice* device = nullptr);

    void AfterFrame();

    bool Done() const { return steps_.empty() && ops_.empty() && wait_ == 0 && !until_; }
    bool QuitRequested() const { return quit_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    struct Op {
        std::function<void()> act;
        int waitFrames = 0;
        // Checked after each frame once waitFrames have passed, until it holds; it fails the step when it gives up.
        std::function<bool()> until{};
    };
    platform::Engine& engine_;
    platform::IRenderSurface& surface_;
    DesktopDevice* device_;
    std::deque<AutomationScript::Step> steps_;
    std::deque<Op> ops_;
    int wait_ = 0;
    std::function<bool()> until_;
    bool quit_ = false;
    std::string error_;
    std::string current_;

    void Expand(const AutomationScript::Step& step);
    void ExpandPress(platform::Vector2 from, platform::Vector2 to, int moveFrames);
    void ExpandDevice(const AutomationScript::Step& step);
    DesktopDevice& Device() const;
    platform::Vector2 ToScreen(platform::Vector2 topLeftPixels) const;
    platform::Vector2 ClickPoint(const std::string& path) const;
    std::function<bool()> UntilTilesLoaded(double seconds) const;
    void ExpandCacheDownload(int kilometers, double seconds);
    // Until the camera view's feed has started, or has shown a new frame.
    std::function<bool()> UntilCamera(const AutomationScript::Step& step) const;
    void ExpandCamera(const AutomationScript::Step& step);
    void ExpandFloodLayer(int layerId, double seconds);
    [[noreturn]] void Fail(const std::string& why) const;
};

}  // namespace QUVO_Base

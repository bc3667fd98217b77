#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/engine/Engine.h"

namespace platform {

// Runs the engine's frames from the Qt event loop at the application's target frame rate. With a fixed delta
// time the frames run back to back and each advances the clock by exactly that much, so runs are repeatable.
// When the engine is quitting the driver stops and ends the event loop.
class QtFrameDriver final : public QObject {
  public:
    static constexpr int kDefaultFrameRate = 60;
    // Longest step of the clock after a stall (a dragged window, a breakpoint).
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    QtFrameDriver(Engine& engine, double fixedDeltaTime);

    // Called after each frame, outside it: automation steps go here.
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // Called after each frame, before the after-frame call, with the time the frame itself took (milliseconds).
    void SetFrameTimed(std::function<void(double)> frameTimed) { frameTimed_ = std::move(frameTimed); }
    void Start();

  private:
    Engine& engine_;
    double fixedDeltaTime_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::function<void()> afterFrame_;
    std::function<void(double)> frameTimed_;

    void Tick();
    int IntervalMs() const;
};

}  // namespace platform

/*
 * Runs the engine from a repeating timer: each timeout either ends the event loop, when the engine
 * is quitting, or runs one frame and then the two optional callbacks.
 */
#include "platform/qt/QtFrameDriver.h"

#include <QCoreApplication>
#include <algorithm>

namespace platform {

QtFrameDriver::QtFrameDriver(Engine& engine, double fixedDeltaTime) : engine_(engine), fixedDeltaTime_(fixedDeltaTime) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void QtFrameDriver::Start() {
    clock_.start();
    timer_.start(IntervalMs());
}

int QtFrameDriver::IntervalMs() const {
    if (fixedDeltaTime_ > 0) {
        return 0;
    }
    const int rate = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : kDefaultFrameRate;
    // Whole milliseconds: a rate of 60 gives 16, and a rate above 1000 would give 0 without the
    // lower bound.
    return std::max(1, 1000 / rate);
}

void QtFrameDriver::Tick() {
    if (engine_.isQuitting()) {
        timer_.stop();
        QCoreApplication::quit();
        return;
    }
    const double elapsed = static_cast<double>(clock_.restart()) / 1000.0;
    QElapsedTimer frameClock;
    frameClock.start();
    engine_.RunFrame(fixedDeltaTime_ > 0 ? fixedDeltaTime_ : std::min(elapsed, kMaxDeltaTime));
    if (frameTimed_) {
        frameTimed_(static_cast<double>(frameClock.nsecsElapsed()) / 1e6);
    }
    if (afterFrame_) {
        afterFrame_();
    }
    // Follows a target rate changed while running; the comparison spares the timer a restart on
    // every frame.
    if (timer_.interval() != IntervalMs()) {
        timer_.setInterval(IntervalMs());
    }
}

}  // namespace platform

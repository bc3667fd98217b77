#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/FrameScheduler.h"
#include "platform/services/CurlWebRequestService.h"

namespace platform {

// A frame loop on a manual clock for tests that await web requests: each frame waits briefly for
// transfer activity, advances the clock by a fixed step, pumps the web service and runs what is due.
class WebRequestFrameLoop {
  public:
    static constexpr int defaultMaxFrames = 3000;

    explicit WebRequestFrameLoop(CurlWebRequestService& web, double frameSeconds = 1.0 / 30);

    FrameScheduler& Scheduler() { return scheduler_; }
    CurlWebRequestService& Web() { return web_; }

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until done() holds, at most maxFrames; tells whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = defaultMaxFrames);

  private:
    FrameScheduler scheduler_;
    CurlWebRequestService& web_;
    double frameSeconds_;
    double time_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace platform

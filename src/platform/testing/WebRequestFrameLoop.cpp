#include "platform/testing/WebRequestFrameLoop.h"

namespace platform {
namespace {
// Long enough not to spin while a transfer waits on its peer, short enough to keep tests quick.
constexpr int activityWaitMs = 2;
}  // namespace

WebRequestFrameLoop::WebRequestFrameLoop(CurlWebRequestService& web, double frameSeconds)
    : web_(web), frameSeconds_(frameSeconds) {}

void WebRequestFrameLoop::RunFrame() {
    if (web_.RunningCount() > 0) {
        web_.Wait(activityWaitMs);
    }
    time_ += frameSeconds_;
    scheduler_.BeginFrame(time_, ++frame_);
    web_.Update();
    scheduler_.RunDue();
}

void WebRequestFrameLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

bool WebRequestFrameLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        RunFrame();
    }
    return done();
}

}  // namespace platform

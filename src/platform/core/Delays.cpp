/*
 * Turns the current frame scheduler's callbacks into awaitable tasks. A suspended coroutine is
 * reachable from two sides, a wait in the scheduler and a cancellation callback on the token, and
 * whichever acts first resumes it. The frame, time and condition waits differ only in the register
 * function they pass to the shared awaiter.
 */
#include "platform/core/Delays.h"

#include <coroutine>

#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"

namespace platform {
namespace {

// Suspends until the scheduler runs the registered wait, or until the token is cancelled.
class SchedulerWait {
public:
    using Register = std::function<FrameScheduler::WaitId(FrameScheduler&, std::function<void()>)>;

    SchedulerWait(Register reg, CancellationToken token) : register_(std::move(reg)), token_(std::move(token)) {}

    bool await_ready() const {
        token_.ThrowIfCancellationRequested();
        return false;
    }
    void await_suspend(std::coroutine_handle<> h) {
        auto& scheduler = FrameScheduler::Current();
        handle_ = h;
        waitId_ = register_(scheduler, [this] {
            // Dropped before resuming, because the resumed coroutine destroys this awaiter and the
            // members used here.
            registration_.Dispose();
            handle_.resume();
        });
        // Registered after the wait, because the callback needs waitId_ to withdraw it.
        registration_ = token_.Register([this, &scheduler] {
            auto cancel = [this, &scheduler] {
                // False once the wait has been taken off the list to run, so the coroutine is not
                // resumed a second time.
                if (scheduler.CancelWait(waitId_)) {
                    cancelled_ = true;
                    handle_.resume();
                }
            };
            if (scheduler.IsMainThread()) {
                cancel();
            } else {
                // The wait list belongs to the main thread, so a cancel from another thread is
                // posted there and the coroutine resumes there too.
                scheduler.Post(cancel);
            }
        });
    }
    void await_resume() const {
        if (cancelled_) {
            throw OperationCanceledException();
        }
    }

private:
    Register register_;
    CancellationToken token_;
    CancellationRegistration registration_;
    std::coroutine_handle<> handle_;
    FrameScheduler::WaitId waitId_ = 0;
    bool cancelled_ = false;
};

}  // namespace

Task<> Delay(double seconds, CancellationToken token) {
    co_await SchedulerWait(
        [seconds](FrameScheduler& s, std::function<void()> fn) {
            // Due no earlier than the next frame, even for zero.
            const auto frame = s.FrameCount() + 1;
            const double due = s.Time() + seconds;
            // Waits while either bound is unmet: from frame 7 at time 10.0, a delay of 0.5 ends in
            // the first frame numbered 8 or more whose time is at least 10.5.
            return s.AddCondition([&s, frame, due] { return s.FrameCount() < frame || s.Time() < due; },
                                  std::move(fn));
        },
        token);
}

Task<> DelayFrame(int frames, CancellationToken token) {
    co_await SchedulerWait(
        [frames](FrameScheduler& s, std::function<void()> fn) {
            // Counts below 1 become 1, so from frame 7 both 0 and 1 are due in frame 8.
            return s.AddFrameWaiter(s.FrameCount() + (frames < 1 ? 1 : frames), std::move(fn));
        },
        token);
}

Task<> NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

Task<> WaitWhile(std::function<bool()> keepWaiting, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!keepWaiting()) {
        co_return;
    }
    co_await SchedulerWait(
        [keepWaiting](FrameScheduler& s, std::function<void()> fn) {
            return s.AddCondition(keepWaiting, std::move(fn));
        },
        token);
}

Task<> WaitUntil(std::function<bool()> done, CancellationToken token) {
    return WaitWhile([done = std::move(done)] { return !done(); }, std::move(token));
}

}  // namespace platform

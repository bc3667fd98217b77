/*
 * Checks when coroutine tasks run, resume, fail and get cancelled, using a frame clock that the
 * tests move by hand. A task body runs at the call up to its first unfinished await. After that it
 * goes on when a frame is run, or straight from the call that completes or cancels what it waits
 * for. Frame time is simulated; only the thread pool test spends real time waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Delays.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/core/ThreadPool.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// NextFrame and the delays are called without naming a scheduler, yet they resume from this one,
// so a task that awaits them moves on only through RunFrames.
class TaskTest : public ::testing::Test {
protected:
    FrameScheduler scheduler;
    double time = 0;
    std::int64_t frame = 0;

    // The frame number goes up before it is used, so the first frame is 1. The clock must move
    // before RunDue, which otherwise would judge the waits by the previous frame's time.
    void RunFrames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) {
            time += dt;
            scheduler.BeginFrame(time, ++frame);
            scheduler.RunDue();
        }
    }
};

// The source is taken by value, but the copy shares its state with the caller's, which is how a
// result set there arrives here. The trace is a reference held across the await, so it must
// outlive the task.
Task<int> Twice(TaskCompletionSource<int> source, std::vector<std::string>& trace) {
    trace.push_back("before");
    const int value = co_await source.GetTask();
    trace.push_back("after " + std::to_string(value));
    co_return value * 2;
}

// Taking the message by value keeps it in the coroutine frame; a reference to the caller's
// temporary would dangle by the time the next frame throws.
Task<> Fail(std::string message) {
    co_await NextFrame();
    throw InvalidOperationException(message);
}

}  // namespace

// The order of the trace is the point: "after 21" comes before "set returned", so TrySetResult
// runs the waiting code before it returns. Callers must expect such re-entry. A second result is
// refused with false.
TEST_F(TaskTest, RunsEagerlyAndResumesInsideSetResult) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    auto task = Twice(source, trace);
    EXPECT_EQ(trace, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsCompleted());

    source.TrySetResult(21);
    trace.push_back("set returned");
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after 21", "set returned"}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_FALSE(source.TrySetResult(1));
}

// Cancelling resumes the waiter at once, with the exception thrown out of the co_await. As the
// body catches it, the outer task completes normally.
TEST_F(TaskTest, CancelledPendingResultThrowsCancellationAtTheAwait) {
    TaskCompletionSource<int> source;
    bool cancelled = false;
    // A coroutine lambda must outlive its task: its captures live in the closure.
    auto body = [&]() -> Task<> {
        try {
            co_await source.GetTask();
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
    };
    auto waiter = body();
    source.TrySetCanceled();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(waiter.IsCompleted());
}

// With steps of 0.1, the delay of 0.5 is due in frame 5, not 4. DelayFrame(2) counts from there
// and ends in frame 7. WaitWhile costs no frame when its condition is already false, so its entry
// also carries frame 7.
TEST_F(TaskTest, DelaysFollowTheFrameClock) {
    std::vector<std::string> trace;
    auto body = [&]() -> Task<> {
        co_await Delay(0.5);
        trace.push_back("delay at " + std::to_string(frame));
        co_await DelayFrame(2);
        trace.push_back("frames at " + std::to_string(frame));
        bool flag = false;
        co_await WaitWhile([&] { return false; });
        trace.push_back("wait-while false at once " + std::to_string(frame));
        (void)flag;
    };
    auto task = body();
    RunFrames(4);
    EXPECT_TRUE(trace.empty());
    RunFrames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"delay at 5"});
    RunFrames(2);
    EXPECT_EQ(trace.back(), "wait-while false at once 7");
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, CancellingATokenEndsADelayAtOnce) {
    CancellationTokenSource source;
    std::string outcome;
    auto body = [&]() -> Task<> {
        try {
            co_await Delay(10, source.Token());
            outcome = "finished";
        } catch (const OperationCanceledException&) {
            outcome = "cancelled";
        }
    };
    auto task = body();
    RunFrames(1);
    // No frame runs after this call, so the outcome must be set inside Cancel itself. The wait
    // must also leave the scheduler instead of staying queued for the rest of the ten seconds.
    source.Cancel();
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_EQ(scheduler.PendingWaits(), 0u);
}

// The work runs on another thread, but the code after the await runs inside RunFrames on the
// thread that calls it. So the flag written by the worker is atomic, while resumedOn can be a
// plain variable.
TEST_F(TaskTest, ThreadPoolResultResumesOnTheMainThreadWhenTheQueueDrains) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranElsewhere = false;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {
        const int value = co_await RunOnThreadPool([&] {
            ranElsewhere = std::this_thread::get_id() != mainThread;
            return 7;
        });
        resumedOn = std::this_thread::get_id();
        co_return value;
    };
    auto task = body();
    // The sleep gives the worker real time, which simulated frames don't. The limit makes a lost
    // result fail the assertion below instead of hanging the run.
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrames(1);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(task.Result(), 7);
}

// Nobody awaits a forgotten task, so its error would vanish if it were not logged. Cancellation
// counts as an ordinary ending and leaves no message. Both throw in the first frame; the further
// frames show that the error isn't reported again.
TEST_F(TaskTest, ForgottenTaskErrorIsLoggedOnceAndCancellationIsSilent) {
    auto& log = testsupport::LogCapture::Current();
    log.ExpectError("broken");
    Fail("broken").Forget();
    auto cancelled = []() -> Task<> {
        co_await NextFrame();
        throw OperationCanceledException();
    };
    cancelled().Forget();
    RunFrames(3);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Unhandled exception: broken"});
}

// An await hands the exception to the awaiting code, which then owns it; logging it as well would
// report a handled error.
TEST_F(TaskTest, AwaitedErrorIsRethrownNotLogged) {
    std::string caught;
    auto body = [&]() -> Task<> {
        try {
            co_await Fail("seen");
        } catch (const InvalidOperationException& e) {
            caught = e.what();
        }
    };
    auto task = body();
    RunFrames(1);
    EXPECT_EQ(caught, "seen");
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages(LogLevel::Error).empty());
}

// The loop has no exit of its own and ends only through the token given to its await. One step
// runs inside Start and one in each of two frames, which makes 3; after Stop the count stays
// there, and the ending isn't logged as an error.
TEST_F(TaskTest, StoppedRoutineRunsNoFurther) {
    int steps = 0;
    auto handle = RoutineHandle::Start([&](CancellationToken token) -> Task<> {
        for (;;) {
            ++steps;
            co_await NextFrame(token);
        }
    });
    RunFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    RunFrames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages(LogLevel::Error).empty());
}

// One cancelled input is enough, and the linked source reads cancelled right away, without a
// frame.
TEST_F(TaskTest, LinkedSourceCancelsWithAnyToken) {
    CancellationTokenSource a;
    CancellationTokenSource b;
    auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    EXPECT_FALSE(linked->IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked->IsCancellationRequested());
}

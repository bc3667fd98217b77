#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class MainThreadQueue;

// The clock and the waiting lists of the main thread. The frame loop advances it once per frame;
// awaitables register timers, frame waiters and conditions here. One scheduler is current at a time.
class FrameScheduler {
public:
    using WaitId = std::uint64_t;

    FrameScheduler();
    ~FrameScheduler();
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // The scheduler of the running frame loop; throws InvalidOperationException when there is none.
    static FrameScheduler& Current();
    static FrameScheduler* TryCurrent();

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    double Time() const { return time_; }
    std::int64_t FrameCount() const { return frameCount_; }

    // Safe from any thread: runs fn on the main thread when the queue is next drained.
    void Post(std::function<void()> fn);
    // The queue outlives the scheduler so that late posts from workers are dropped, not crashes.
    std::shared_ptr<MainThreadQueue> Queue() const { return queue_; }

    // Main thread only.
    void BeginFrame(double time, std::int64_t frameCount);
    void RunDue();
    void DrainPosted();
    WaitId AddFrameWaiter(std::int64_t dueFrame, std::function<void()> fn);
    WaitId AddCondition(std::function<bool()> keepWaiting, std::function<void()> fn);
    // Returns false when the wait already ran or never existed.
    bool CancelWait(WaitId id);
    std::size_t PendingWaits() const;

private:
    struct Wait;
    std::vector<std::unique_ptr<Wait>> waits_;
    std::shared_ptr<MainThreadQueue> queue_;
    std::thread::id mainThread_;
    double time_ = 0;
    std::int64_t frameCount_ = 0;
    WaitId nextId_ = 1;
    FrameScheduler* previous_ = nullptr;

    WaitId Add(std::unique_ptr<Wait> wait);
};

}  // namespace platform

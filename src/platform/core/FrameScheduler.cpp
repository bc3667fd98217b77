/*
 * Runs callbacks on the main thread as frames advance. BeginFrame sets the clock, and RunDue then
 * drains posted work and runs the waits that have come due by that clock. Waits stay in
 * registration order and are known by an id, which can cancel them until they are taken off the
 * list. Work from other threads comes in through the locked queue, while the wait list has no
 * lock.
 */
#include "platform/core/FrameScheduler.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/MainThreadQueue.h"

namespace platform {
namespace {
// The newest scheduler; each one remembers its predecessor in previous_ and puts it back when
// destroyed.
FrameScheduler* current = nullptr;
}

// A Frame wait uses dueFrame and a Condition wait uses keepWaiting; the other field stays unused.
struct FrameScheduler::Wait {
    enum class Kind { Frame, Condition } kind;
    WaitId id = 0;
    std::int64_t dueFrame = 0;
    std::function<bool()> keepWaiting;
    std::function<void()> fn;

    bool IsDue(const FrameScheduler& s) const {
        switch (kind) {
            case Kind::Frame:
                // Not an equality test, so the wait still comes due when the frame number jumps
                // past dueFrame.
                return s.frameCount_ >= dueFrame;
            case Kind::Condition:
                return !keepWaiting();
        }
        return false;
    }
};

// The constructing thread becomes the main thread.
FrameScheduler::FrameScheduler()
    : queue_(std::make_shared<MainThreadQueue>()), mainThread_(std::this_thread::get_id()), previous_(current) {
    current = this;
}

FrameScheduler::~FrameScheduler() {
    queue_->Close();
    if (current == this) {
        current = previous_;
    }
}

FrameScheduler& FrameScheduler::Current() {
    if (current == nullptr) {
        throw InvalidOperationException("No frame scheduler is running");
    }
    return *current;
}

FrameScheduler* FrameScheduler::TryCurrent() { return current; }

void FrameScheduler::Post(std::function<void()> fn) { queue_->Post(std::move(fn)); }

void FrameScheduler::BeginFrame(double time, std::int64_t frameCount) {
    time_ = time;
    frameCount_ = frameCount;
}

void FrameScheduler::DrainPosted() { queue_->Drain(); }

void FrameScheduler::RunDue() {
    // Drained before due waits are collected, so a cancellation posted by another thread withdraws
    // its wait before it can run.
    DrainPosted();
    // Waits added while running wait for the next frame; a wait cancelled meanwhile is skipped.
    std::vector<WaitId> due;
    for (const auto& wait : waits_) {
        // Conditions are evaluated while waits_ is being iterated, so they must not add or cancel
        // waits.
        if (wait->IsDue(*this)) {
            due.push_back(wait->id);
        }
    }
    for (WaitId id : due) {
        // Looked up again by id, because earlier callbacks may have changed the list and
        // invalidated any iterator.
        auto it = std::find_if(waits_.begin(), waits_.end(), [id](const auto& w) { return w->id == id; });
        if (it == waits_.end()) {
            continue;
        }
        auto wait = std::move(*it);
        // Removed before the call, so the callback may change waits_ freely and CancelWait on this
        // id returns false.
        waits_.erase(it);
        wait->fn();
    }
}

FrameScheduler::WaitId FrameScheduler::Add(std::unique_ptr<Wait> wait) {
    // Ids start at 1, so 0 names no wait.
    wait->id = nextId_++;
    const WaitId id = wait->id;
    waits_.push_back(std::move(wait));
    return id;
}

FrameScheduler::WaitId FrameScheduler::AddFrameWaiter(std::int64_t dueFrame, std::function<void()> fn) {
    auto wait = std::make_unique<Wait>();
    wait->kind = Wait::Kind::Frame;
    wait->dueFrame = dueFrame;
    wait->fn = std::move(fn);
    return Add(std::move(wait));
}

FrameScheduler::WaitId FrameScheduler::AddCondition(std::function<bool()> keepWaiting, std::function<void()> fn) {
    auto wait = std::make_unique<Wait>();
    wait->kind = Wait::Kind::Condition;
    wait->keepWaiting = std::move(keepWaiting);
    wait->fn = std::move(fn);
    return Add(std::move(wait));
}

bool FrameScheduler::CancelWait(WaitId id) {
    auto it = std::find_if(waits_.begin(), waits_.end(), [id](const auto& w) { return w->id == id; });
    if (it == waits_.end()) {
        return false;
    }
    waits_.erase(it);
    return true;
}

std::size_t FrameScheduler::PendingWaits() const { return waits_.size(); }

}  // namespace platform

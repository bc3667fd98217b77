/*
 * Passes functions from any thread to the draining one under a mutex, keeping the order in which
 * they were posted.
 */
#include "platform/core/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!closed_) {
        items_.push_back(std::move(fn));
    }
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that the functions run without the lock and may call Post themselves.
        batch.swap(items_);
    }
    for (auto& fn : batch) {
        fn();
    }
}

void MainThreadQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    items_.clear();
}

}  // namespace platform

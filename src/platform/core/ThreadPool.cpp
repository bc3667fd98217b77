/*
 * Runs queued jobs on a fixed set of threads, taking them in order of arrival under the mutex and
 * running them outside it, so a long job does not block Enqueue.
 */
#include "platform/core/ThreadPool.h"

#include <algorithm>

namespace platform {

ThreadPool::ThreadPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
    }
}

ThreadPool::~ThreadPool() {
    for (auto& thread : threads_) {
        thread.request_stop();
    }
    wake_.notify_all();
}

ThreadPool& ThreadPool::Shared() {
    const unsigned cores = std::thread::hardware_concurrency();
    static ThreadPool pool(std::max(2u, cores > 1 ? cores - 1 : 0u));
    return pool;
}

void ThreadPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Work(std::stop_token stop) {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // After a stop request the wait still returns true while jobs remain, so workers drain
            // the queue before they exit.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A job must not throw: an exception leaving the thread function ends the process.
        job();
    }
}

}  // namespace platform

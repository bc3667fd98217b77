#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/FrameScheduler.h"
#include "platform/core/TaskCompletionSource.h"

namespace platform {

// Worker threads for the work that must leave the main thread (the layer model builds).
class ThreadPool {
public:
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool, one thread per core less the main thread (at least two).
    static ThreadPool& Shared();

    void Enqueue(std::function<void()> job);

private:
    void Work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> threads_;
};

// Runs fn on the shared pool; the returned task completes on the main thread when its queue is drained.
template <class F, class R = std::invoke_result_t<F>>
Task<R> RunOnThreadPool(F fn) {
    TaskCompletionSource<R> source;
    ThreadPool::Shared().Enqueue([source, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                source.TrySetResult();
            } else {
                source.TrySetResult(fn());
            }
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return source.GetTask();
}

}  // namespace platform

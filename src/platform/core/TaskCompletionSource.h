/*
 * Lets plain callbacks and worker threads finish a coroutine's wait. Copies of a source share one
 * state; each GetTask call starts a small coroutine that parks its handle in that state, and the
 * first completion stores the outcome, takes the parked handles and resumes them. The state's
 * mutex guards the completed flag and the handle list, and is released before any handle is
 * resumed.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Task.h"

namespace platform {

namespace detail {

template <class T>
struct CompletionValue {
    std::optional<T> value;
    // Copies instead of moving, because several waiters may each take the same result.
    T Take() { return *value; }
};
template <>
struct CompletionValue<void> {
    void Take() {}
};

template <class T>
struct CompletionState : CompletionValue<T> {
    std::mutex mutex;
    bool completed = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
    std::shared_ptr<MainThreadQueue> queue;
};

// Resumes the waiters at once on the main thread, through the main-thread queue from any other.
template <class T>
void ResumeWaiters(const std::shared_ptr<CompletionState<T>>& state, std::vector<std::coroutine_handle<>> waiters) {
    auto* scheduler = FrameScheduler::TryCurrent();
    if (scheduler != nullptr && scheduler->IsMainThread()) {
        for (auto h : waiters) {
            h.resume();
        }
        return;
    }
    if (state->queue) {
        state->queue->Post([waiters] {
            for (auto h : waiters) {
                h.resume();
            }
        });
    }
}

}  // namespace detail

// A pending result. Completing it on the main thread resumes its awaiters inside the completing call;
// completing it on a worker resumes them when the main thread next drains its queue.
template <class T = void>
class TaskCompletionSource {
public:
    using State = detail::CompletionState<T>;

    TaskCompletionSource() : state_(std::make_shared<State>()) {
        if (auto* scheduler = FrameScheduler::TryCurrent()) {
            state_->queue = scheduler->Queue();
        }
    }

    // Each call starts its own waiting coroutine, so one source can serve several tasks although a
    // Task holds a single continuation.
    Task<T> GetTask() const { return Await(state_); }

    template <class U = T>
    bool TrySetResult(U&& value) {
        return Complete([&](State& s) { s.value.emplace(std::forward<U>(value)); });
    }
    bool TrySetResult() requires std::is_void_v<T> {
        return Complete([](State&) {});
    }
    bool TrySetCanceled() {
        // Cancellation is stored as an error, so awaiting it throws; if the task was forgotten,
        // ReportUnhandled keeps it out of the log.
        return Complete([](State& s) { s.error = std::make_exception_ptr(OperationCanceledException()); });
    }
    // The error must not be null: await_resume reads null as success and would go on to take a
    // value.
    bool TrySetException(std::exception_ptr error) {
        return Complete([&](State& s) { s.error = std::move(error); });
    }
    bool IsCompleted() const {
        std::lock_guard lock(state_->mutex);
        return state_->completed;
    }

private:
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() {
            std::lock_guard lock(state->mutex);
            return state->completed;
        }
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(state->mutex);
            // Completion may happen between await_ready and this call. Its waiter list has then
            // already been taken, so a handle added now would never be resumed; returning false
            // continues the coroutine at once.
            if (state->completed) {
                return false;
            }
            state->waiters.push_back(h);
            return true;
        }
        T await_resume() {
            // Read without the lock, since this runs only after completion and Complete does not
            // write the outcome twice.
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return state->Take();
        }
    };

    // The awaiter is a named local: g++ 12 destroys a temporary awaiter of a co_await twice.
    static Task<T> Await(std::shared_ptr<State> state) {
        Awaiter awaiter{std::move(state)};
        co_return co_await awaiter;
    }

    // The first caller wins; later calls return false and change nothing. If fill throws,
    // completed is still false, which lets RunOnThreadPool store that exception as the outcome.
    template <class Fill>
    bool Complete(Fill fill) {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->completed) {
                return false;
            }
            fill(*state_);
            state_->completed = true;
            waiters.swap(state_->waiters);
        }
        // Must stay outside the lock: a waiter resumed here may call back into this source, and
        // the mutex is not recursive.
        detail::ResumeWaiters(state_, std::move(waiters));
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform

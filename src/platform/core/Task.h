#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {

struct TaskStateBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool awaited = false;
    bool forgotten = false;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

// Writes an unobserved error of a forgotten task to the engine log; cancellations stay silent.
void ReportUnhandled(const std::exception_ptr& error);

template <class T>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
        std::shared_ptr<TaskState<T>> state = std::move(h.promise().state);
        h.destroy();
        state->done = true;
        if (state->continuation) {
            return std::exchange(state->continuation, nullptr);
        }
        if (state->forgotten && state->error) {
            ReportUnhandled(state->error);
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct PromiseCommon {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<T> final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct PromiseBase : PromiseCommon<T> {
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};

template <>
struct PromiseBase<void> : PromiseCommon<void> {
    void return_void() {}
};

}  // namespace detail

// An eager coroutine: calling it runs its body up to the first suspension. Its frame owns itself,
// so a task that nobody awaits still runs to its end; dropping the handle forgets it, and a forgotten
// task's error is written to the engine log as unhandled, once.
template <class T = void>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
    };

    Task() = default;
    Task(Task&& other) noexcept = default;
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // A task that has already finished with a value.
    template <class U>
    static Task FromResult(U&& value) {
        auto state = std::make_shared<State>();
        state->value.emplace(std::forward<U>(value));
        state->done = true;
        return Task(state);
    }

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsCompleted() && state_->error != nullptr; }
    void Forget() { Release(); }

    auto operator co_await() && noexcept { return Awaiter{state_}; }
    auto operator co_await() & noexcept { return Awaiter{state_}; }

    // The result of a completed task; rethrows its error.
    T Result() {
        state_->awaited = true;
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        return std::move(*state_->value);
    }

private:
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { state->continuation = h; }
        T await_resume() {
            state->awaited = true;
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return std::move(*state->value);
        }
    };

    void Release() {
        if (!state_) {
            return;
        }
        if (!state_->awaited) {
            if (state_->done && state_->error) {
                detail::ReportUnhandled(state_->error);
            } else {
                state_->forgotten = true;
            }
        }
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

template <>
inline void Task<void>::Awaiter::await_resume() {
    state->awaited = true;
    if (state->error) {
        std::rethrow_exception(state->error);
    }
}

template <>
inline void Task<void>::Result() {
    state_->awaited = true;
    if (state_->error) {
        std::rethrow_exception(state_->error);
    }
}

// A finished Task<void>.
Task<> CompletedTask();

}  // namespace platform

/*
 * Runs a task that its handle can cancel. Copies of the handle share one state, which the running
 * coroutine also holds, so dropping the handle does not stop the routine.
 */
#include "platform/core/Routine.h"

namespace platform {

RoutineHandle RoutineHandle::Start(std::function<Task<>(CancellationToken)> body) {
    RoutineHandle handle;
    handle.state_ = std::make_shared<State>();
    handle.state_->body = std::move(body);
    Run(handle.state_).Forget();
    return handle;
}

Task<> RoutineHandle::Run(std::shared_ptr<State> state) {
    struct MarkFinished {
        State& state;
        // A destructor, so the end is recorded on normal return, exception and cancellation alike.
        ~MarkFinished() {
            state.finished = true;
            state.body = nullptr;
        }
    } mark{*state};
    co_await state->body(state->source.Token());
}

void RoutineHandle::Stop() {
    if (state_ && !state_->finished) {
        state_->source.Cancel();
    }
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->finished; }

}  // namespace platform

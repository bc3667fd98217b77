#pragma once

#include <functional>
#include <memory>

#include "platform/core/CancellationToken.h"
#include "platform/core/Task.h"

namespace platform {

// The stop handle of a frame-sliced routine. Stopping cancels the routine's token, so the routine
// ends silently at the suspension point where it waits; it runs no further.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Starts body(token) at once; the body passes the token to every wait. The handle keeps the body
    // (and so a coroutine lambda's captures) alive until the routine ends.
    static RoutineHandle Start(std::function<Task<>(CancellationToken)> body);

    void Stop();
    bool IsRunning() const;

private:
    struct State {
        CancellationTokenSource source;
        std::function<Task<>(CancellationToken)> body;
        bool finished = false;
    };
    static Task<> Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace platform

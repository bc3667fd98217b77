#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/CancellationToken.h"
#include "platform/core/Task.h"

namespace platform {

// Waits on the frame clock of the current scheduler. Each ends with OperationCanceledException
// when its token is cancelled, resuming inside the cancelling call on the main thread.

// Resumes in the first frame whose time is at least now + seconds (never in the current frame).
Task<> Delay(double seconds, CancellationToken token = {});
// Resumes `frames` frames later; 1 is the next frame.
Task<> DelayFrame(int frames, CancellationToken token = {});
Task<> NextFrame(CancellationToken token = {});
// Resumes in the first frame in which keepWaiting() is false; at once when it is false already.
Task<> WaitWhile(std::function<bool()> keepWaiting, CancellationToken token = {});
Task<> WaitUntil(std::function<bool()> done, CancellationToken token = {});

}  // namespace platform

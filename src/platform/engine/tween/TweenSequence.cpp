/*
 * Collects steps in a list and plays them in one routine that waits on the frame scheduler. Play()
 * gives the routine its own copy of the steps and the completion, so it never reads the sequence
 * object while running, and steps appended later count from the next Play().
 */
#include "platform/engine/tween/TweenSequence.h"

#include "platform/core/Delays.h"
#include "platform/core/FrameScheduler.h"
#include "platform/engine/tween/Easing.h"

namespace platform {

TweenSequence& TweenSequence::operator=(TweenSequence&& other) noexcept {
    if (this != &other) {
        // Stops this sequence's own routine before its handle is replaced. A routine taken over
        // from other plays on, since it holds no pointer to either sequence.
        Kill();
        steps_ = std::move(other.steps_);
        onComplete_ = std::move(other.onComplete_);
        routine_ = std::move(other.routine_);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // The empty setter is what marks a step as a wait in Run.
    steps_.push_back(Step{0, 0, seconds, Ease::Linear, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Append(float from, float to, float duration, Ease ease, Setter setter) {
    steps_.push_back(Step{from, to, duration, ease, std::move(setter)});
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    return *this;
}

void TweenSequence::Play() {
    Kill();
    auto steps = std::make_shared<const std::vector<Step>>(steps_);
    routine_ = RoutineHandle::Start(
        [steps, onComplete = onComplete_](CancellationToken token) { return Run(steps, onComplete, token); });
}

void TweenSequence::Kill() { routine_.Stop(); }

Task<> TweenSequence::Run(std::shared_ptr<const std::vector<Step>> steps, std::function<void()> onComplete,
                          CancellationToken token) {
    const auto startFrame = FrameScheduler::Current().FrameCount();
    for (const Step& step : *steps) {
        if (step.setter) {
            co_await RunTween(step, token);
        } else if (step.duration > 0) {
            co_await Delay(step.duration, token);
        }
    }
    // With no steps, or only zero durations, the loop ends in the frame it began. Waiting a frame
    // keeps the completion out of Play().
    if (FrameScheduler::Current().FrameCount() == startFrame) {
        co_await NextFrame(token);
    }
    if (onComplete) {
        onComplete();
    }
}

Task<> TweenSequence::RunTween(const Step& step, CancellationToken token) {
    // Each tween starts at the current frame's time, so overshoot is not carried over. With frames
    // 0.2 s apart, a 0.5 s tween ends at 0.6 s and the next starts there.
    const double start = FrameScheduler::Current().Time();
    while (true) {
        const double elapsed = FrameScheduler::Current().Time() - start;
        // A duration of zero or less counts as finished at once, which also avoids the division.
        const float t = step.duration > 0 ? static_cast<float>(elapsed / step.duration) : 1.0f;
        if (t >= 1.0f) {
            step.setter(step.to);
            co_return;
        }
        step.setter(step.from + (step.to - step.from) * Easing::Evaluate(step.ease, t));
        co_await NextFrame(token);
    }
}

}  // namespace platform

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/tween/Ease.h"

namespace platform {

// Waits and value tweens played one after the other on the frame clock. A tween hands its value to a setter: in
// the frame it starts, once in every frame after it, and with the end value exactly in the frame its duration has
// passed. The completion runs in a later frame than Play(), never inside it, so it may destroy the sequence. Kill()
// stops the sequence where it stands, without its completion; destroying the sequence kills it. Main thread only.
class TweenSequence {
  public:
    using Setter = std::function<void(float)>;

    TweenSequence() = default;
    TweenSequence(TweenSequence&&) = default;
    TweenSequence& operator=(TweenSequence&& other) noexcept;
    TweenSequence(const TweenSequence&) = delete;
    TweenSequence& operator=(const TweenSequence&) = delete;
    ~TweenSequence() { Kill(); }

    TweenSequence& AppendInterval(float seconds);
    TweenSequence& Append(float from, float to, float duration, Ease ease, Setter setter);
    // Runs when the last step has ended.
    TweenSequence& OnComplete(std::function<void()> onComplete);

    // Starts the steps from the first; a sequence already playing starts over.
    void Play();
    void Kill();
    bool IsPlaying() const { return routine_.IsRunning(); }

  private:
    struct Step {
        float from = 0;
        float to = 0;
        float duration = 0;
        Ease ease = Ease::Linear;
        Setter setter;  // none for an interval
    };

    static Task<> Run(std::shared_ptr<const std::vector<Step>> steps, std::function<void()> onComplete,
                      CancellationToken token);
    static Task<> RunTween(const Step& step, CancellationToken token);

    std::vector<Step> steps_;
    std::function<void()> onComplete_;
    RoutineHandle routine_;
};

}  // namespace platform

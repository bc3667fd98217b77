#pragma once

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/math/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/tween/TweenSequence.h"
#include "platform/engine/ui/Image.h"

namespace PelmoLib::Views {

// A full-screen picture that fades in (alpha 0 to 1) or out (1 to 0) after a delay, with the flash-in ease. A new
// fade replaces the running one, which ends where it stands without its completion event. Idle, the picture is
// disabled and draws nothing.
class FadePanel : public platform::Component {
  public:
    // Taken from the same object at creation when not set.
    platform::Ref<platform::Image> image;
    platform::Event<> OnFadeInCompleted;
    platform::Event<> OnFadeOutCompleted;

    void FadeColor(platform::Color color);
    void FadeIn(float duration, float delayDuration);
    void FadeOut(float duration, float delayDuration);
    bool IsFading() const { return fadeTweenSequence.has_value(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Fade(float from, float to, float duration, float delayDuration, bool fadeIn);
    void SetAlpha(float alpha);
    void Completed(bool fadeIn);
    void Kill();

    std::optional<platform::TweenSequence> fadeTweenSequence;
};

}  // namespace PelmoLib::Views

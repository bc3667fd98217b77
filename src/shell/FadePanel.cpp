/*
 * Runs one alpha tween at a time on the picture: both fades go through Fade, which drops the old
 * sequence, shows the picture at its starting alpha and lets the tween drive SetAlpha until
 * Completed. The held sequence doubles as the fading flag.
 */
#include "shell/FadePanel.h"

#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views {

void FadePanel::Awake() {
    if (!image) {
        image = sceneObject().GetComponent<platform::Image>();
    }
    image->SetEnabled(false);
}

void FadePanel::OnDestroy() {
    Kill();
    OnFadeInCompleted.Clear();
    OnFadeOutCompleted.Clear();
}

void FadePanel::FadeColor(platform::Color color) { image->color = color; }

void FadePanel::FadeIn(float duration, float delayDuration) { Fade(0.0f, 1.0f, duration, delayDuration, true); }

void FadePanel::FadeOut(float duration, float delayDuration) { Fade(1.0f, 0.0f, duration, delayDuration, false); }

void FadePanel::Fade(float from, float to, float duration, float delayDuration, bool fadeIn) {
    Kill();
    sceneObject().SetActive(true);
    image->SetEnabled(true);
    // Holds the start alpha through the delay: FadeOut(1, 2) stays opaque for 2, then falls to 0
    // over 1.
    SetAlpha(from);
    auto& sequence = fadeTweenSequence.emplace();
    sequence.AppendInterval(delayDuration)
        .Append(from, to, duration, platform::Ease::InFlash, [this](float alpha) { SetAlpha(alpha); })
        .OnComplete([this, fadeIn] { Completed(fadeIn); })
        .Play();
}

void FadePanel::SetAlpha(float alpha) {
    if (auto* picture = image.Get()) {
        picture->color.a = alpha;
    }
}

void FadePanel::Completed(bool fadeIn) {
    fadeTweenSequence.reset();
    if (fadeIn) {
        OnFadeInCompleted.Raise();
        return;
    }
    // Disabled before the event, so a handler that starts a new fade keeps its picture enabled.
    image->SetEnabled(false);
    OnFadeOutCompleted.Raise();
}

void FadePanel::Kill() {
    if (fadeTweenSequence) {
        fadeTweenSequence->Kill();
        fadeTweenSequence.reset();
    }
}

}  // namespace PelmoLib::Views

/*
 * Finds a graphic's canvas, fades its tint and works out its drawn colour. CrossFadeColor changes
 * tint_ over several frames and DrawColor reads it, leaving the public color untouched.
 */
#include "platform/engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "platform/core/Delays.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
    Canvas* nearest = sceneObject().GetComponentInParent<Canvas>();
    return nearest ? &nearest->rootCanvas() : nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
    // Stopped first so that two routines never write tint_ together; the new fade starts from the
    // tint reached so far.
    StopFade();
    if (!useAlpha) {
        target.a = tint_.a;
    }
    // Also keeps a zero duration out of the division below.
    if (duration <= 0.0f || !isActiveAndEnabled()) {
        tint_ = target;
        return;
    }
    const Color from = tint_;
    fade_ = StartRoutine([this, from, target, duration](CancellationToken token) -> Task<> {
        // With a duration of 0.1 and frames of 0.04, the ratios are 0.4, 0.8 and 1.2.
        for (float elapsed = 0.0f; elapsed < duration;) {
            co_await NextFrame(token);
            elapsed += engine().time().deltaTime;
            tint_ = Color::Lerp(from, target, elapsed / duration);
        }
    });
}

void Graphic::StopFade() {
    fade_.Stop();
    fade_ = {};
}

Color Graphic::DrawColor() const {
    const float groupAlpha = CanvasGroup::AlphaFor(sceneObject());
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

// A fade cut short leaves the tint where it was.
void Graphic::OnDisable() { StopFade(); }

void Graphic::Dump(nlohmann::json& out) const {
    out["color"] = ToJson(color);
    out["raycastTarget"] = raycastTarget;
}

}  // namespace platform

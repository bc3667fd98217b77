/*
 * Recomputes the rectangle from aspectRatio and the current or parent size on each call, so a
 * resized parent is followed at the next update.
 */
#include "platform/engine/ui/ProportionFitter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ui/RectTransform.h"

namespace platform {

void ProportionFitter::UpdateRect() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    // The ratio is a divisor below, so zero and negative values leave the rectangle as it is.
    if (rect == nullptr || aspectRatio <= 0.0f) {
        return;
    }
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent:
            break;
    }
    const Vector2 parent = rect->parentRect().size();
    // With anchors on the parent's corners, the size delta is the difference from the parent's
    // size, and an anchored position of zero lets the pivot divide that difference between the two
    // sides.
    rect->SetAnchorMin(Vector2::zero());
    rect->SetAnchorMax(Vector2::one());
    rect->SetAnchoredPosition(Vector2::zero());
    // Fitting is bounded by the tighter side, enveloping by the looser one.
    const bool widthBound = (parent.y * aspectRatio < parent.x) != (aspectMode == AspectMode::FitInParent);
    // For a 400 by 100 parent and ratio 2, fitting gives (-200, 0), a 200 by 100 rectangle;
    // enveloping gives (0, 100), a 400 by 200 one.
    rect->SetSizeDelta(widthBound ? Vector2(0.0f, parent.x / aspectRatio - parent.y)
                                  : Vector2(parent.y * aspectRatio - parent.x, 0.0f));
}

void ProportionFitter::Dump(nlohmann::json& out) const {
    out["aspectMode"] = static_cast<int>(aspectMode);
    out["aspectRatio"] = aspectRatio;
}

}  // namespace platform

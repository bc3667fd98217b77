/*
 * Scrolls by comparing the content's bounds with the view's, both in the view's local space, and
 * shifting the content's anchored position. Extents takes the measurements on which the normalised
 * position, its setters and the CanMove test rest. A drag runs from OnBeginDrag, which records the
 * starting points, through OnDrag, which needs them, to OnEndDrag. The scroll position itself is
 * not stored; it is read back from where the content lies.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

namespace {

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    return viewport ? viewport.Get() : dynamic_cast<RectTransform*>(&transform());
}

bool ScrollRect::Extents(int axis, Extent& extent) const {
    const RectTransform* view = ViewRect();
    const RectTransform* moved = content.Get();
    if (view == nullptr || moved == nullptr) {
        return false;
    }
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    // Going through world corners takes in the content's own scale and rotation; low and high then
    // bound it along the axis.
    for (const Vector3& corner : moved->GetWorldCorners()) {
        const Vector3 local = view->InverseTransformPoint(corner);
        low = std::min(low, axis == 0 ? local.x : local.y);
        high = std::max(high, axis == 0 ? local.x : local.y);
    }
    const Rect area = view->rect();
    extent = {Along(area.min(), axis), Along(area.size(), axis), low, high - low};
    return true;
}

bool ScrollRect::CanMove(int axis) const {
    Extent e{};
    return (axis == 0 ? horizontal : vertical) && Extents(axis, e) && e.contentSize > e.viewSize;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Extent e{};
    if (!Extents(axis, e) || e.contentSize <= e.viewSize) {
        return 0.0f;
    }
    // The divisor is the hidden length, positive after the test above. A view from 0 to 100 over
    // content 300 long starting at -50 gives 50 / 200 = 0.25.
    return (e.viewMin - e.contentMin) / (e.contentSize - e.viewSize);
}

bool ScrollRect::SetNormalizedPosition(int axis, float position, bool notify) {
    Extent e{};
    if (!Extents(axis, e) || e.contentSize <= e.viewSize) {
        return false;
    }
    // For that same content, position 0.5 wants its start at -100, a shift of -50. The position is
    // used as given; OnDrag clamps it first.
    const float shift = (e.viewMin - position * (e.contentSize - e.viewSize)) - e.contentMin;
    if (std::fabs(shift) < 1e-4f) {
        return false;
    }
    // The shift can be added directly because content is a child of the viewport, so its anchored
    // position is measured in the view's space.
    Vector2 anchored = content->anchoredPosition();
    (axis == 0 ? anchored.x : anchored.y) += shift;
    content->SetAnchoredPosition(anchored);
    if (notify) {
        onValueChanged.Raise(normalizedPosition());
    }
    return true;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Both axes move silently first, so listeners get one event with the final position instead of
    // one for each axis.
    const bool movedX = SetNormalizedPosition(0, position.x, false);
    const bool movedY = SetNormalizedPosition(1, position.y, false);
    if (movedX || movedY) {
        onValueChanged.Raise(normalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    if (eventData.button != PointerEventData::InputButton::Left || !content || canvas == nullptr) {
        return;
    }
    const auto local = canvas->ScreenPointToLocalPoint(*ViewRect(), eventData.position);
    dragging_ = local.has_value();
    if (dragging_) {
        dragStartLocal_ = *local;
        contentStart_ = content->anchoredPosition();
    }
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    if (!dragging_ || !content || canvas == nullptr) {
        return;
    }
    const auto local = canvas->ScreenPointToLocalPoint(*ViewRect(), eventData.position);
    if (!local) {
        return;
    }
    const Vector2 before = normalizedPosition();
    // Measured from the start of the drag rather than the last frame, so content held at an edge
    // does not lose its place under the pointer.
    const Vector2 offset = *local - dragStartLocal_;
    const Vector2 current = content->anchoredPosition();
    content->SetAnchoredPosition(
        {CanMove(0) ? contentStart_.x + offset.x : current.x, CanMove(1) ? contentStart_.y + offset.y : current.y});
    // The content may have overshot just now; a position of -0.2, say, is pulled back to 0 before
    // listeners hear of it.
    for (int axis = 0; axis < 2; ++axis) {
        const float position = NormalizedPosition(axis);
        if (position < 0.0f || position > 1.0f) {
            SetNormalizedPosition(axis, Mathf::Clamp01(position), false);
        }
    }
    if (normalizedPosition() != before) {
        onValueChanged.Raise(normalizedPosition());
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace platform

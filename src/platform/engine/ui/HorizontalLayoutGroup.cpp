/*
 * Places the child rectangles of a layout group side by side, and skips the work while nothing has
 * changed. Each frame a snapshot of the group's settings, its size and its children's geometry is
 * compared with the one kept from before the last run, and a difference starts a new run. A run
 * measures preferred widths, stretches or shrinks them into slots, then writes anchors, size and
 * position to each child. Those writes are part of the next snapshot, so a run that moves
 * something is followed by another.
 */
#include "platform/engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <utility>

#include "platform/core/math/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

namespace {

// Without an enabled Image that has a sprite, the current size counts as preferred, so one
// layout's result is the next one's input.
Vector2 PreferredSize(const RectTransform& child) {
    const Image* image = child.sceneObject().GetComponent<Image>();
    if (image != nullptr && image->enabled() && image->activeSprite()) {
        return image->activeSprite()->rect.size();
    }
    return child.rect().size();
}

// 0 for left or upper, 0.5 for centre or middle, 1 for right or lower.
float AlignmentAlong(TextAnchor anchor, bool horizontal) {
    // Relies on the enumerators running row by row, three to a row: index 5 gives 1 along the row
    // and 0.5 across.
    const int index = static_cast<int>(anchor);
    return static_cast<float>(horizontal ? index % 3 : index / 3) * 0.5f;
}

}  // namespace

std::vector<RectTransform*> HorizontalLayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> children;
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&transform().GetChild(i));
        if (child != nullptr && child->sceneObject().activeSelf()) {
            children.push_back(child);
        }
    }
    return children;
}

float HorizontalLayoutGroup::ChildHeight(const RectTransform& child, float areaHeight) const {
    if (!childControlHeight) {
        return child.rect().height;
    }
    return childForceExpandHeight ? areaHeight : std::min(PreferredSize(child).y, areaHeight);
}

float HorizontalLayoutGroup::PreferredWidth(const RectTransform& child, float areaHeight) const {
    const Vector2 preferred = PreferredSize(child);
    // A flat child has no proportions to keep, and dividing by its height would fail. Otherwise a
    // 200 by 100 sprite given height 50 prefers width 100.
    if (!childKeepAspect || preferred.y <= 0.0f) {
        return preferred.x;
    }
    return preferred.x * ChildHeight(child, areaHeight) / preferred.y;
}

// Must hold every input PlaceChildren reads; a setting left out here could change without
// LateUpdate noticing.
HorizontalLayoutGroup::State HorizontalLayoutGroup::CurrentState() const {
    State state;
    if (const auto* own = dynamic_cast<const RectTransform*>(&transform())) {
        state.size = own->rect().size();
    }
    state.padding = padding;
    state.spacing = spacing;
    state.childAlignment = childAlignment;
    state.flags = {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight,
                   childKeepAspect};
    for (const RectTransform* child : LaidOutChildren()) {
        state.children.push_back({PreferredSize(*child), child->pivot(), child->anchorMin(), child->anchorMax(),
                                  child->sizeDelta(), child->anchoredPosition()});
    }
    return state;
}

void HorizontalLayoutGroup::LateUpdate() {
    State state = CurrentState();
    if (state != laidOut_) {
        LayOut(std::move(state));
    }
}

void HorizontalLayoutGroup::SetLayout() { LayOut(CurrentState()); }

// The state before the run is kept: a run that changed something runs again in the next frame, so a row whose
// children's sizes feed back into it settles as it would when laid out every frame.
void HorizontalLayoutGroup::LayOut(State before) {
    laidOut_ = std::move(before);
    PlaceChildren();
}

void HorizontalLayoutGroup::PlaceChildren() {
    auto* own = dynamic_cast<RectTransform*>(&transform());
    const auto children = LaidOutChildren();
    if (own == nullptr || children.empty()) {
        return;
    }
    const Vector2 area =
        own->rect().size() - Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    // The early return for no children keeps this unsigned subtraction from wrapping.
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    std::vector<float> preferred;
    float preferredTotal = gaps;
    for (const RectTransform* child : children) {
        preferred.push_back(PreferredWidth(*child, area.y));
        preferredTotal += preferred.back();
    }
    const float count = static_cast<float>(children.size());
    const float extra = childForceExpandWidth ? std::max(0.0f, area.x - preferredTotal) / count : 0.0f;
    // Only widths shrink, not gaps: three 100 wide children with spacing 10 in a width of 300 get
    // (300 - 20) / 300, about 0.93 each. Gaps wider than the area give 0.
    const float shrink = preferredTotal > area.x && preferredTotal > gaps
                             ? Mathf::Clamp01((area.x - gaps) / (preferredTotal - gaps))
                             : 1.0f;
    float used = gaps;
    std::vector<float> slots;
    for (const float width : preferred) {
        slots.push_back(width * shrink + extra);
        used += slots.back();
    }
    // Room is left over here only when the slots were not expanded to fill the row.
    float x = static_cast<float>(padding.left) + std::max(0.0f, area.x - used) * AlignmentAlong(childAlignment, true);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        // Both sizes are read before the anchors change, because an uncontrolled size comes from
        // the current rectangle.
        const float width = childControlWidth ? slots[i] : child.rect().width;
        const float height = ChildHeight(child, area.y);
        const float left = x + (slots[i] - width) * AlignmentAlong(childAlignment, true);
        const float top = static_cast<float>(padding.top) + (area.y - height) * AlignmentAlong(childAlignment, false);
        child.SetAnchorMin({0.0f, 1.0f});
        child.SetAnchorMax({0.0f, 1.0f});
        child.SetSizeDelta({width, height});
        const Vector2 pivot = child.pivot();
        // Y points up from the upper left anchor, hence the minus: top 10, height 40 and pivot 0.5
        // give -30.
        child.SetAnchoredPosition({left + width * pivot.x, -(top + height * (1.0f - pivot.y))});
        x += slots[i] + spacing;
    }
}

}  // namespace platform

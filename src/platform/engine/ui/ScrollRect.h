#pragma once

#include "platform/core/Event.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/IBeginDragHandler.h"
#include "platform/engine/ui/IDragHandler.h"
#include "platform/engine/ui/IEndDragHandler.h"

namespace platform {

class RectTransform;

// Moves content, a child of viewport (this object's rectangle when no viewport is set), by drags along the
// enabled axes, never beyond its edges. The normalised position is (0, 0) with the content's lower left corner at
// the viewport's and (1, 1) with its upper right corner at the viewport's; on an axis where the content is no
// larger than the viewport it is 0 and the content does not move.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(0, position, true); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(1, position, true); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

  private:
    struct Extent {
        float viewMin, viewSize, contentMin, contentSize;
    };
    RectTransform* ViewRect() const;
    bool Extents(int axis, Extent& extent) const;
    bool CanMove(int axis) const;
    float NormalizedPosition(int axis) const;
    // True when the content moved.
    bool SetNormalizedPosition(int axis, float position, bool notify);

    Vector2 dragStartLocal_;
    Vector2 contentStart_;
    bool dragging_ = false;
};

}  // namespace platform

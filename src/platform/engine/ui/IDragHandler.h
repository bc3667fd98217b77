#pragma once

namespace platform {

class PointerEventData;

// Told in every frame in which a dragging pointer moves.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform

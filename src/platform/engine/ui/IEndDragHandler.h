#pragma once

namespace platform {

class PointerEventData;

// Told when the button of a drag comes up.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform

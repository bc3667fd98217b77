#pragma once

namespace platform {

class PointerEventData;

// Told when a pressed pointer has moved past the drag threshold.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform

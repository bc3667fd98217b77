#pragma once

namespace platform {

class PointerEventData;

// Told when a pointer button goes down over the object; the nearest handler up the hierarchy gets it.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace platform

#pragma once

namespace platform {

class PointerEventData;

// Told when the button that went down over the object comes up, wherever the pointer is then.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace platform

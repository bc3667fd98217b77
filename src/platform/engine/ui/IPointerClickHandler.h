#pragma once

namespace platform {

class PointerEventData;

// Told when a button goes down and up over the same handler without a drag between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace platform

#pragma once

namespace platform {

class PointerEventData;

// Told when the pointer leaves the object and its children.
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace platform

#pragma once

namespace platform {

class BaseEventData;

// Told when the event system selects another object, or none.
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace platform

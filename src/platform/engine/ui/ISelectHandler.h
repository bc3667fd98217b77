#pragma once

namespace platform {

class BaseEventData;

// Told when the event system makes the object its selected object.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

}  // namespace platform

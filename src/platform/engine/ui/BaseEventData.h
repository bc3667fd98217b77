#pragma once

namespace platform {

class EventSystem;

// What every UI event carries: the event system that sends it, and whether a handler has used it up.
class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace platform

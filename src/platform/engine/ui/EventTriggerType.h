#pragma once

namespace platform {

// The events an EventTrigger entry can listen to.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Select,
    Deselect
};

}  // namespace platform

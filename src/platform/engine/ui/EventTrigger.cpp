/*
 * Lets code listen to UI events through callbacks instead of a handler class of its own. Each
 * handler method passes its event type and data to Dispatch, which raises the callbacks of the
 * matching entries in triggers.
 */
#include "platform/engine/ui/EventTrigger.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/ui/PointerEventData.h"

namespace platform {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType eventID) {
    // Entries live on the heap, so the returned reference stays valid when the vector grows, until
    // the entry is removed.
    auto& entry = triggers.emplace_back(std::make_unique<Entry>());
    entry->eventID = eventID;
    return *entry;
}

void EventTrigger::Dispatch(EventTriggerType eventID, BaseEventData& eventData) {
    // Listeners may add or remove entries: walk a snapshot of the entries of this type.
    std::vector<const Entry*> matching;
    for (const auto& entry : triggers) {
        if (entry->eventID == eventID) {
            matching.push_back(entry.get());
        }
    }
    for (const Entry* entry : matching) {
        // Only the address is compared until the entry is known to be owned still. If the first of
        // three matching listeners removes the second, the third still runs; entries added
        // meanwhile wait for the next event.
        const bool stillThere =
            std::any_of(triggers.begin(), triggers.end(), [entry](const auto& owned) { return owned.get() == entry; });
        if (stillThere) {
            entry->callback.Raise(eventData);
        }
    }
}

// Listeners receive pointer data as a BaseEventData reference and must cast it to read pointer
// fields.
void EventTrigger::OnPointerEnter(PointerEventData& eventData) { Dispatch(EventTriggerType::PointerEnter, eventData); }
void EventTrigger::OnPointerExit(PointerEventData& eventData) { Dispatch(EventTriggerType::PointerExit, eventData); }
void EventTrigger::OnPointerDown(PointerEventData& eventData) { Dispatch(EventTriggerType::PointerDown, eventData); }
void EventTrigger::OnPointerUp(PointerEventData& eventData) { Dispatch(EventTriggerType::PointerUp, eventData); }
void EventTrigger::OnPointerClick(PointerEventData& eventData) { Dispatch(EventTriggerType::PointerClick, eventData); }
void EventTrigger::OnBeginDrag(PointerEventData& eventData) { Dispatch(EventTriggerType::BeginDrag, eventData); }
void EventTrigger::OnDrag(PointerEventData& eventData) { Dispatch(EventTriggerType::Drag, eventData); }
void EventTrigger::OnEndDrag(PointerEventData& eventData) { Dispatch(EventTriggerType::EndDrag, eventData); }
// EventSystem sends selection events with a plain BaseEventData, so such a cast does not apply
// here.
void EventTrigger::OnSelect(BaseEventData& eventData) { Dispatch(EventTriggerType::Select, eventData); }
void EventTrigger::OnDeselect(BaseEventData& eventData) { Dispatch(EventTriggerType::Deselect, eventData); }

void EventTrigger::Dump(nlohmann::json& out) const {
    auto& entries = out["triggers"] = nlohmann::json::array();
    for (const auto& entry : triggers) {
        // Written as the enumerator's number, PointerClick being 4, so reordering EventTriggerType
        // changes the output.
        entries.push_back(static_cast<int>(entry->eventID));
    }
}

}  // namespace platform

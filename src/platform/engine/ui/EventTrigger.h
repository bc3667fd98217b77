#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/ui/EventTriggerType.h"
#include "platform/engine/ui/IBeginDragHandler.h"
#include "platform/engine/ui/IDeselectHandler.h"
#include "platform/engine/ui/IDragHandler.h"
#include "platform/engine/ui/IEndDragHandler.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/IPointerDownHandler.h"
#include "platform/engine/ui/IPointerEnterHandler.h"
#include "platform/engine/ui/IPointerExitHandler.h"
#include "platform/engine/ui/IPointerUpHandler.h"
#include "platform/engine/ui/ISelectHandler.h"

namespace platform {

// Turns the UI events that reach its object into calls of the entries listening to them, in entry order. It takes
// every kind of event, so it also keeps the events from going on to the object's ancestors.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<BaseEventData&> callback;
    };

    std::vector<std::unique_ptr<Entry>> triggers;

    // Appends an entry for the event type and returns it.
    Entry& AddEntry(EventTriggerType eventID);

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Dump(nlohmann::json& out) const override;

  private:
    void Dispatch(EventTriggerType eventID, BaseEventData& eventData);
};

}  // namespace platform

#pragma once

#include "platform/core/Event.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/Selectable.h"

namespace platform {

// A Selectable that raises onClick when it is clicked with the primary button while active and interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform

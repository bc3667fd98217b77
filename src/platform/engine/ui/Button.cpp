/*
 * Turns a left click into onClick, ignoring it while the button is inactive, disabled or not
 * interactable.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/ui/PointerEventData.h"

namespace platform {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Raise();
}

}  // namespace platform

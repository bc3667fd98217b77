/*
 * Keeps the pointer, press and selection flags of a control and shows the state they add up to as
 * a tint or a swapped sprite. The event handlers change a flag and call Transit, which asks
 * Evaluate for the state and passes a change on to DoStateTransition. Enabling and disabling skip
 * Transit and apply their state at once, whether or not it has changed.
 */
#include "platform/engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"

namespace platform {

namespace {

Color Scaled(Color color, float by) { return {color.r * by, color.g * by, color.b * by, color.a * by}; }

}  // namespace

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Deselection goes through the event system so that its selected object and this control's
    // flag stay in step.
    if (!interactable && selected_) {
        if (EventSystem* events = EventSystem::current(sceneObject().scene())) {
            events->SetSelectedGameObject(nullptr);
        }
    }
    Transit(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableFor(sceneObject()); }

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = sceneObject().GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    state_ = Evaluate();
    DoStateTransition(state_, true);
}

// Interactability also depends on canvas groups, and no handler here hears of their changes, so
// the state is checked again in each update.
void Selectable::Update() { Transit(false); }

void Selectable::OnDisable() {
    // A release or exit may not arrive while disabled, so stale flags would bring the control back
    // pressed or highlighted.
    pointerInside_ = pointerDown_ = selected_ = false;
    state_ = SelectionState::Normal;
    DoStateTransition(state_, true);
}

Selectable::SelectionState Selectable::Evaluate() const {
    // The order is the priority: a selected control under the pointer shows Selected, and shows
    // Pressed while held.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Transit(bool instant) {
    const SelectionState next = Evaluate();
    // While inactive the flags may still change, but state_ waits for OnEnable to evaluate it
    // afresh.
    if (next != state_ && isActiveAndEnabled()) {
        state_ = next;
        DoStateTransition(state_, instant);
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition == Transition::ColorTint && targetGraphic) {
        // Indexed by the state's value, so the order must match SelectionState, as in the sprite
        // table below and the names in Dump.
        const Color tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor, colors.selectedColor,
                               colors.disabledColor};
        targetGraphic->CrossFadeColor(Scaled(tints[static_cast<int>(state)], colors.colorMultiplier),
                                      instant ? 0.0f : colors.fadeDuration, true);
    } else if (transition == Transition::SpriteSwap && image() != nullptr) {
        // Normal has no sprite, which clears the override and brings back the image's own; a state
        // whose sprite is unset does the same. Swaps are immediate, with or without instant.
        const std::shared_ptr<Sprite> sprites[] = {nullptr, spriteState.highlightedSprite, spriteState.pressedSprite,
                                                   spriteState.selectedSprite, spriteState.disabledSprite};
        image()->overrideSprite = sprites[static_cast<int>(state)];
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    if (IsInteractable() && eventData.eventSystem != nullptr) {
        eventData.eventSystem->SetSelectedGameObject(&sceneObject());
    }
    // Set even when not interactable: Evaluate still answers Disabled, but a control enabled
    // during the hold then shows Pressed.
    pointerDown_ = true;
    Transit(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    pointerDown_ = false;
    Transit(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Transit(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Transit(false);
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    Transit(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    Transit(false);
}

void Selectable::Dump(nlohmann::json& out) const {
    static constexpr const char* kStates[] = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
    // This is the control's own flag; it can be true while the state is Disabled because of a
    // canvas group.
    out["interactable"] = interactable_;
    out["state"] = kStates[static_cast<int>(state_)];
}

}  // namespace platform

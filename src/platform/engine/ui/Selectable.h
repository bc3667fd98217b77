#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/ColorBlock.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/IDeselectHandler.h"
#include "platform/engine/ui/IPointerDownHandler.h"
#include "platform/engine/ui/IPointerEnterHandler.h"
#include "platform/engine/ui/IPointerExitHandler.h"
#include "platform/engine/ui/IPointerUpHandler.h"
#include "platform/engine/ui/ISelectHandler.h"
#include "platform/engine/ui/SpriteState.h"

namespace platform {

class Image;

// A control that shows its state on its target graphic: normal, highlighted (pointer over it), pressed, selected
// (the event system's selected object) or disabled (not interactable, or locked by a canvas group). A colour-tint
// transition cross-fades the graphic's tint to the state's colour; a sprite-swap transition shows the state's
// picture on the target Image. The state is re-evaluated on every pointer event and in every frame.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // Taken from the same object when it wakes without one.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable and not locked by a canvas group above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return state_; }
    // The target graphic when it is an Image.
    Image* image() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    virtual void DoStateTransition(SelectionState state, bool instant);

  private:
    SelectionState Evaluate() const;
    void Transit(bool instant);

    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    SelectionState state_ = SelectionState::Normal;
};

}  // namespace platform

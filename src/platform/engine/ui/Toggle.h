#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/Selectable.h"

namespace platform {

class ToggleGroup;

// An on/off control: a click flips it, graphic (the check mark) is shown while it is on, and onValueChanged tells
// the new value. In a group, switching one on switches the others off, and the last one on cannot be switched off
// unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void Dump(nlohmann::json& out) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace platform

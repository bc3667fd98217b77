#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Component.h"

namespace PelmoLib::Views {

// A window, panel or view with one visibility switch. Writing the visibility switches the object active or
// inactive (when canObjectVisibleChange) on every write, and calls Appeared or DisAppeared, then raises the matching
// event, only when the value changed. Hooks and handlers run inside the write, so a handler that writes again
// re-enters it and the inner write completes first.
class ElementBase : public platform::Component {
  public:
    platform::Event<> OnPostAppeared;
    platform::Event<> OnPostDisAppeared;
    bool canObjectVisibleChange = true;

    bool Visibility() const { return visibility_; }
    void SetVisibility(bool value);

    void Dump(nlohmann::json& out) const override;

  protected:
    // The creation hook: takes the object's own active switch as the visibility, which fires nothing by itself.
    void Awake() override;
    virtual void Appeared() {}
    virtual void DisAppeared() {}

  private:
    bool visibility_ = true;
};

}  // namespace PelmoLib::Views

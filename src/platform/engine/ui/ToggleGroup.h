#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, also at least one once it has started.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

  protected:
    void Start() override;

  private:
    std::vector<Toggle*> Toggles() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform

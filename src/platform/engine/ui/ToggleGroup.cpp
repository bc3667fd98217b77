/*
 * Applies the group's rule by calling back into its toggles, whose Set in turn reads AnyTogglesOn
 * and allowSwitchOff. The loops that switch toggles run over a new list from Toggles, so a
 * listener that registers or unregisters a toggle does not disturb them.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/ui/Toggle.h"

namespace platform {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles_, Ref<Toggle>(toggle)); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> alive;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (Toggle* t = toggle.Get()) {
            alive.push_back(t);
        }
    }
    return alive;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* other : Toggles()) {
        if (other == &toggle) {
            continue;
        }
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto toggles = Toggles();
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* t) { return !t->isOn(); });
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Switching off must be allowed meanwhile, or the last toggle would find none on and turn
    // itself back on.
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* toggle : Toggles()) {
        if (notify) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
    const auto on = ActiveToggles();
    const auto toggles = Toggles();
    // Registration order decides: with A off and B and C on, B stays on and C goes off; with all
    // three off, A is switched on.
    if (!allowSwitchOff && on.empty() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        NotifyToggleOn(*on.front(), true);
    }
}

}  // namespace platform

/*
 * Keeps at most one time toggle current and reports the code that belongs to it. Awake ties each
 * toggle to its index, and a toggle turning on leads to TimeNumSelectd, which looks up the code at
 * the same index.
 */
#include "hazard_map_screen/SelectTimePanel.h"

#include <exception>
#include <string>

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

void SelectTimePanel::Awake() {
    ViewBase::Awake();
    for (std::size_t i = 0; i < toggleTimes.size(); ++i) {
        subscriptions_.Add(toggleTimes[i]->onValueChanged.SubscribeScoped([this, i](bool isOn) {
            // Off changes are ignored, so switching the previous toggle off in TimeNumSelectd does
            // not report a second selection.
            if (isOn) {
                TimeNumSelectd(i);
            }
        }));
    }
}

void SelectTimePanel::ResetTimeNum() {
    for (const auto& toggle : toggleTimes) {
        toggle->SetIsOn(false);
    }
    currToggle_ = nullptr;
}

void SelectTimePanel::SelectTimeNum(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= toggleTimes.size()) {
        throw platform::ArgumentException("no time toggle " + std::to_string(i));
    }
    toggleTimes[static_cast<std::size_t>(i)]->SetIsOn(true);
}

void SelectTimePanel::TimeNumSelectd(std::size_t i) {
    try {
        const platform::Ref<platform::Toggle> toggle = toggleTimes[i];
        if (currToggle_ && !(currToggle_ == toggle)) {
            currToggle_->SetIsOn(false);
        }
        // Set before the event so that handlers already see the new toggle; it also stays current
        // when at(i) throws, as for index 3 with three codes.
        currToggle_ = toggle;
        OnTimeSelected.Raise(selectCodes.at(i));
    } catch (const std::exception&) {
        // Swallowed, as for a toggle without a code or a handler that fails.
    }
}

}  // namespace QUVO_Base

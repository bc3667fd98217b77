/*
 * Subscribes to the buttons found at waking, each closure holding its index by value so that a
 * later click reports its own number.
 */
#include "shell/TopMenuWindow.h"

#include "platform/engine/ui/Button.h"

namespace QUVO_Base {

void TopMenuWindow::Awake() {
    WindowBase::Awake();
    const auto buttons = menuBtnGrp->GetComponentsInChildren<platform::Button>();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        clickSubscriptions_.push_back(buttons[i]->onClick.SubscribeScoped([this, i] { OnGotoHazardMap.Raise(i); }));
    }
}

}  // namespace QUVO_Base

#pragma once

#include "platform/engine/Component.h"

namespace QUVO_Base {

// Marks what closes a pop-up of the hazard map screen (its close button, the shade behind an unfolded group): while
// it shows, the back key presses it instead of leaving the screen. The pop-up drawn on top is the one closed first.
class PopUpCloseControl : public platform::Component {
  public:
    // A left click, as the pointer gives it: a close button that takes no clicks now closes nothing.
    void Press();
};

}  // namespace QUVO_Base

#pragma once

#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// The desktop's back key: Escape asks to leave the hazard map screen for the top menu, as the GotoTop menu item
// does. It lives on the overlay window, which is active exactly while the screen is started.
class BackKeyGotoTopMenu : public platform::Component {
  public:
    platform::Ref<OverARMapUIWindow> overlay;

  protected:
    void Update() override;
};

}  // namespace QUVO_Base

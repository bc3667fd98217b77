#pragma once

#include <memory>

#include "app/PopUpCloseControl.h"
#include "app/SceneAlertDialog.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// The desktop's back key on the hazard map screen, as a phone's: Escape closes the pop-up on top, as its own close
// does, and with none open asks to leave the screen for the top menu, as the GotoTop menu item does. It lives on
// the overlay window, which is active exactly while the screen is started; the overlay's pop-ups join by marking
// what closes them with a PopUpCloseControl. An open alert is modal, as a phone's is: the key does nothing then.
class BackKeyGotoTopMenu : public platform::Component {
  public:
    platform::Ref<OverARMapUIWindow> overlay;
    std::shared_ptr<const SceneAlertDialog> alerts;

  protected:
    void Update() override;

  private:
    // The close of the open pop-up drawn last over the overlay's canvas; null when none is open.
    PopUpCloseControl* TopmostOpenPopUp() const;
};

}  // namespace QUVO_Base

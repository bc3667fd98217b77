#pragma once

#include <memory>

#include "app/SceneAlertDialog.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// The desktop's back key: Escape asks to leave the hazard map screen for the top menu, as the GotoTop menu item
// does. It lives on the overlay window, which is active exactly while the screen is started. An open alert is modal,
// as a phone's is: the key does not leave the screen from under it.
class BackKeyGotoTopMenu : public platform::Component {
  public:
    platform::Ref<OverARMapUIWindow> overlay;
    std::shared_ptr<const SceneAlertDialog> alerts;

  protected:
    void Update() override;
};

}  // namespace QUVO_Base

#pragma once

#include "hazard_map_screen/MenuBoxBarController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// Plays the button sound for every press of a menu bar's boxes and items. The bar builds its boxes once, during
// the start-up; they are hooked in the frame after.
class MenuBoxClickSound : public platform::Component {
  public:
    platform::Ref<MenuBoxBarController> bar;

  protected:
    void LateUpdate() override;

  private:
    bool hooked_ = false;
};

}  // namespace QUVO_Base

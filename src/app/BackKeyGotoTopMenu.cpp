#include "app/BackKeyGotoTopMenu.h"

#include "platform/engine/Engine.h"
#include "platform/engine/KeyCode.h"

namespace QUVO_Base {

void BackKeyGotoTopMenu::Update() {
    if (engine().input().GetKeyDown(platform::KeyCode::Escape) && !(alerts && alerts->IsShowing())) {
        overlay->OnGotoTopMenu.Raise();
    }
}

}  // namespace QUVO_Base

#include "app/BackKeyGotoTopMenu.h"

#include "platform/engine/Engine.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

void BackKeyGotoTopMenu::Update() {
    if (!engine().input().GetKeyDown(platform::KeyCode::Escape) || (alerts && alerts->IsShowing())) {
        return;
    }
    if (PopUpCloseControl* close = TopmostOpenPopUp()) {
        close->Press();
        return;
    }
    overlay->OnGotoTopMenu.Raise();
}

// A canvas draws its objects in hierarchy order, so the last one found lies on top.
PopUpCloseControl* BackKeyGotoTopMenu::TopmostOpenPopUp() const {
    const auto controls = overlay->sceneObject().GetComponentsInChildren<PopUpCloseControl>();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace QUVO_Base

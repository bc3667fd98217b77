/*
 * Wires the next button on waking and hides its whole object, so no click can arrive before
 * EnableGotoNextButton() shows it.
 */
#include "shell/InitWindow.h"

#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

void InitWindow::Awake() {
    WindowBase::Awake();
    btnGotoNext->sceneObject().SetActive(false);
    clickSubscription_ = btnGotoNext->onClick.SubscribeScoped([this] { OnGotoNext.Raise(); });
}

void InitWindow::EnableGotoNextButton() {
    btnGotoNext->sceneObject().SetActive(true);
    if (loadingIndicator) {
        loadingIndicator->SetActive(false);
    }
}

}  // namespace QUVO_Base

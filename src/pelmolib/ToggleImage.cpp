#include "pelmolib/ToggleImage.h"

#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views {

void ToggleImage::Start() {
    toggle = sceneObject().GetComponent<platform::Toggle>();
    if (!toggle) {
        return;
    }
    subscription_ = toggle->onValueChanged.Subscribe([this](bool) { Apply(); });
    // The opposite of the toggle's state, so that the first update applies.
    isOn = !toggle->isOn();
    Apply();
}

void ToggleImage::Apply() {
    if (!offGraphic || !toggle || isOn == toggle->isOn()) {
        return;
    }
    isOn = toggle->isOn();
    offGraphic->SetEnabled(!isOn);
}

void ToggleImage::OnDestroy() {
    if (toggle) {
        toggle->onValueChanged.Unsubscribe(subscription_);
    }
}

}  // namespace PelmoLib::Views

/*
 * Turns clicks on the layer buttons into download events and shows the state of a download. Awake
 * collects the buttons once, reading each layer id from the button's name, and the resulting map
 * later serves to colour the installed layers. The view downloads nothing itself: it raises start
 * and cancel events, and whoever listens reports back through the setters.
 */
#include "hazard_data/SelectFloodLayerView.h"

#include <cmath>
#include <optional>

#include "platform/core/EngineLog.h"
#include "platform/core/NumberText.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

void SelectFloodLayerView::Awake() {
    ViewBase::Awake();
    CollectLayerButtons();
}

void SelectFloodLayerView::CollectLayerButtons() {
    platform::ScrollRect* scroll = scrollSelectLayer.Get();
    if (scroll == nullptr || scroll->content.Get() == nullptr) {
        return;
    }
    for (platform::Button* button : scroll->content->sceneObject().GetComponentsInChildren<platform::Button>()) {
        const int id = LayerIdOf(button->sceneObject().name);
        // A button whose name gives no id gets no click handler and no place in the map, so it can
        // neither start a download nor be marked installed.
        if (id == HazardLayerId::InvalidId().value()) {
            continue;
        }
        // The id is captured by value because the handler runs long after this loop has ended.
        button->onClick.Subscribe([this, id] { OnExternalDbDownloadStart.Raise(HazardLayerId(id)); });
        // Several buttons may carry the same id, so each id keeps a list and all of them are
        // coloured together.
        hazardLayerBtns_[id].emplace_back(button);
    }
}

// The header followed by "101" gives 101. A name without the header, or with a rest that does not
// parse as a number, is logged and gives the invalid id, which CollectLayerButtons skips.
int SelectFloodLayerView::LayerIdOf(const std::string& buttonName) const {
    const std::string_view name(buttonName);
    std::optional<int> id;
    if (name.starts_with(btnHeader)) {
        id = platform::NumberText::Parse<int>(name.substr(btnHeader.size()));
    }
    if (!id) {
        platform::EngineLog::Warning("SelectFloodLayerView: " + buttonName + " is not named " + btnHeader +
                                     "<layer id>");
        return HazardLayerId::InvalidId().value();
    }
    return *id;
}

void SelectFloodLayerView::Appeared() {
    ViewBase::Appeared();
    try {
        // Clears any lock left from an earlier showing, so the screen opens with its buttons
        // usable and the progress panel hidden.
        SetIsDownloading(false);
        if (platform::ScrollRect* scroll = scrollSelectLayer.Get()) {
            scroll->SetVerticalNormalizedPosition(1);
        }
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("SelectFloodLayerView:Appeared:") + e.what());
    }
}

void SelectFloodLayerView::DisAppeared() {
    ViewBase::DisAppeared();
    OnExternalDbDownloadCancel.Raise();
}

void SelectFloodLayerView::SetIsDownloading(bool downloading) {
    if (platform::ScrollRect* scroll = scrollSelectLayer.Get()) {
        scroll->SetEnabled(!downloading);
        // A disabled scroll still passes clicks to its buttons; the group holds them back.
        platform::SceneObject& list = scroll->sceneObject();
        auto* group = list.GetComponent<platform::CanvasGroup>();
        // The group is added at the first call and found again by later ones, so the scene need
        // not supply it.
        if (group == nullptr) {
            group = &list.AddComponent<platform::CanvasGroup>();
        }
        group->interactable = !downloading;
    }
    if (platform::SceneObject* panel = progressPanel.Get()) {
        panel->SetActive(downloading);
    }
}

void SelectFloodLayerView::SetDbDLProgress(float percent) {
    if (platform::Text* label = txtDLProgress.Get()) {
        // Truncating keeps 99.9 at "99 %", so "100 %" shows only when the full value has been
        // reached.
        label->text = std::to_string(static_cast<int>(std::trunc(percent))) + " %";
    }
}

void SelectFloodLayerView::SetDownloadedLayers(const std::vector<HazardLayerId>& layerIds) {
    for (const HazardLayerId& id : layerIds) {
        const auto buttons = hazardLayerBtns_.find(id.value());
        // The repository may hold layers that have no button on this screen; they are passed over.
        if (buttons == hazardLayerBtns_.end()) {
            continue;
        }
        for (const auto& button : buttons->second) {
            if (button && button->targetGraphic) {
                // Only buttons of the listed ids are touched; the others keep the colour they
                // have.
                button->targetGraphic->color = kInstalledColor;
            }
        }
    }
}

}  // namespace QUVO_Base

/*
 * Shows a facility's name and distance and passes taps on to OnSelected. Awake leads both the info
 * button and the name text to Selected, which lets a tap through only while canSelectable is set.
 * The last distance and direction are kept so that switching the arrow can rebuild the text.
 */
#include "layer_presentation/IconNamePanel.h"

#include "layer_presentation/VerticalPlacement.h"
#include "pelmolib/EventTrggerUtility.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

void IconNamePanel::Awake() {
    btnInfo->onClick.Subscribe([this] { Selected(); });
    platform::EventTrigger& trigger =
        PelmoLib::Views::Utils::EventTrggerUtility::AddEventTrgger(txtName->sceneObject());
    PelmoLib::Views::Utils::EventTrggerUtility::AddEntry(trigger, platform::EventTriggerType::PointerClick,
                                                         [this](platform::BaseEventData&) { Selected(); });
}

void IconNamePanel::Selected() {
    // SetCanSelectable(false) hides only the button; the name still receives taps, so the flag has
    // to be tested here.
    if (canSelectable) {
        OnSelected.Raise();
    }
}

void IconNamePanel::SetIconName(const std::string& name) { txtName->text = name; }

void IconNamePanel::SetCanSelectable(bool value) {
    canSelectable = value;
    btnInfo->sceneObject().SetActive(value);
}

void IconNamePanel::SetIsDistanseArrowVisible(bool value) {
    _isDistanseArrowVisible = value;
    // Passes the stored values back in, to redraw the text with or without the arrow.
    SetDistance(distance, direction);
}

void IconNamePanel::SetDistance(int distance, float direction) {
    this->distance = distance;
    this->direction = direction;
    const std::string text = DistanceText(distance);
    txtDistance->text = _isDistanseArrowVisible ? WithArrow(text, direction) : text;
}

std::string IconNamePanel::DistanceText(int distance) {
    // 999 gives "999 m" and 1250 gives "1.25 km".
    if (distance >= 1000) {
        return platform::CompositeFormat("{0:0.00} km", {static_cast<float>(distance) / 1000.0f});
    }
    return std::to_string(distance) + " m";
}

std::string IconNamePanel::WithArrow(const std::string& text, float direction) {
    // Ahead excludes both 45 degree limits, which belong to the sides: 30 points up, 45 right,
    // -135 left, and 180 falls through to down. Angles are not wrapped here, so 350 would also
    // point down.
    if ((direction >= 0.0f && direction < 45.0f) || (direction > -45.0f && direction <= 0.0f)) {
        return "↑\n" + text;
    }
    if (direction >= 45.0f && direction <= 135.0f) {
        return text + "→";
    }
    if (direction >= -135.0f && direction <= -45.0f) {
        return "←" + text;
    }
    return text + "\n↓";
}

void IconNamePanel::SetPositionY(float posY, float anchorMinY, float anchorMaxY) {
    // The reference cast throws if the panel's transform is not a RectTransform.
    VerticalPlacement::SetPositionY(dynamic_cast<platform::RectTransform&>(transform()), posY, anchorMinY, anchorMaxY);
}

}  // namespace QUVO_Base

/*
 * Keeps an on/off value, its check mark and its group in step. A change of value runs through Set,
 * which stores it, lets an active group react, fades the mark and last raises the event. OnEnable
 * registers the toggle with its group and OnDisable takes it out, while group_ stays set so that
 * enabling it again restores the membership.
 */
#include "platform/engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace platform {

namespace {
constexpr float kGraphicFade = 0.1f;
}  // namespace

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->UnregisterToggle(*this);
    }
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) {
            group->NotifyToggleOn(*this, true);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* owner = group_.Get()) {
        owner->RegisterToggle(*this);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* owner = group_.Get()) {
        owner->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        return;
    }
    // Stored before the group is told: the others ask AnyTogglesOn as they go off and must find
    // this one on, or they would turn themselves back on.
    isOn_ = on;
    ToggleGroup* owner = group_.Get();
    if (owner != nullptr && owner->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!owner->AnyTogglesOn() && !owner->allowSwitchOff)) {
            isOn_ = true;
            owner->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic(!notify);
    if (notify) {
        onValueChanged.Raise(isOn_);
    }
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* mark = graphic.Get()) {
        mark->CrossFadeColor(mark->tint().WithAlpha(isOn_ ? 1.0f : 0.0f), instant ? 0.0f : kGraphicFade, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::Dump(nlohmann::json& out) const {
    Selectable::Dump(out);
    out["isOn"] = isOn_;
}

}  // namespace platform

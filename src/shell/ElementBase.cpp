/*
 * Keeps the stored visibility, the object's active switch and the shown or hidden notifications in
 * step; waking takes the same path as a later write.
 */
#include "shell/ElementBase.h"

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views {

void ElementBase::SetVisibility(bool value) {
    const bool old = visibility_;
    // Stored before any hook runs, so a handler that reads Visibility() sees the new value.
    visibility_ = value;
    if (canObjectVisibleChange) {
        sceneObject().SetActive(value);
    }
    if (old == value) {
        return;
    }
    if (value) {
        Appeared();
        OnPostAppeared.Raise();
    } else {
        DisAppeared();
        OnPostDisAppeared.Raise();
    }
}

void ElementBase::Awake() { SetVisibility(sceneObject().activeSelf()); }

void ElementBase::Dump(nlohmann::json& out) const { out["visibility"] = visibility_; }

}  // namespace PelmoLib::Views

/*
 * Keeps a scene node's components, children and active state consistent, and tells Lifecycle when
 * a change may call for hooks. The Transform sits in the first component slot from construction to
 * destruction, which transform() relies on. Changes are stored before Lifecycle is called, so
 * hooks see the finished state.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Transform.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : name(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components from the last added, so that the Transform goes last.
    children_.clear();
    // Popping one by one fixes the order, which the vector's own clean-up does not promise.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

Transform& SceneObject::transform() const { return static_cast<Transform&>(*components_.front()); }

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Compares the effective state before and after. Switching on a child of an inactive parent
    // changes the flag but leaves the child inactive in the hierarchy, so nothing is refreshed.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    if (wasActive != activeInHierarchy()) {
        Lifecycle::RefreshTree(*this);
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw ArgumentException("A scene object's layer must be in the range [0...31], not " + std::to_string(layer));
    }
    layer_ = layer;
}

// The owner is set and the component stored before the refresh, because its hooks may look up the
// object or its other components.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    Lifecycle::Refresh(added);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    replacement->owner_ = this;
    // The placement must be copied before the assignment below, which frees the old Transform.
    replacement->CopyPlacementFrom(transform());
    Transform& added = *replacement;
    components_.front() = std::move(replacement);
    Lifecycle::Refresh(added);
}

// Hands ownership to the caller, who decides when the component is freed; null means it does not
// belong to this object.
std::unique_ptr<Component> SceneObject::Detach(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&component](const auto& owned) { return owned.get() == &component; });
    if (it == components_.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    components_.erase(it);
    return owned;
}

void SceneObject::Dump(nlohmann::json& out) const {
    out["name"] = name;
    out["activeSelf"] = activeSelf_;
    out["layer"] = layer_;
    auto& components = out["components"] = nlohmann::json::array();
    for (const auto& component : components_) {
        // The component adds its own fields to the same entry, beside the type and enabled flag.
        nlohmann::json entry;
        entry["type"] = component->TypeName();
        entry["enabled"] = component->enabled();
        component->Dump(entry);
        components.push_back(std::move(entry));
    }
    auto& children = out["children"] = nlohmann::json::array();
    for (const auto& child : children_) {
        nlohmann::json entry;
        child->Dump(entry);
        children.push_back(std::move(entry));
    }
}

}  // namespace platform

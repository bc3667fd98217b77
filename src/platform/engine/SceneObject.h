#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Transform.h"

namespace platform {

class Scene;

// A node of the scene: a name, an active switch, a render layer, a Transform and components. It owns its
// components and its children; roots are owned by the Scene. Create objects with Scene::CreateObject.
class SceneObject : public EngineObject {
  public:
    static constexpr int kLayerCount = 32;

    std::string name;

    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs the creation and enable hooks of the newly active subtree inside the call.
    void SetActive(bool active);

    int layer() const { return layer_; }
    // Throws ArgumentException outside 0-31.
    void SetLayer(int layer);

    // On an active object the creation and enable hooks run inside the call; the reference stays valid unless
    // they destroy the component. A Transform subclass (a UI rectangle, say) replaces the object's Transform,
    // keeping its placement; an object that has one already keeps it.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        if constexpr (std::is_base_of_v<Transform, T>) {
            if (auto* existing = dynamic_cast<T*>(&transform())) {
                return *existing;
            }
            auto replacement = std::make_unique<T>(std::forward<Args>(args)...);
            T& added = *replacement;
            ReplaceTransform(std::move(replacement));
            return added;
        } else {
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T& added = *component;
            Attach(std::move(component));
            return added;
        }
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        AppendComponents(found);
        return found;
    }

    // Searches this object, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        AppendComponentsInChildren(found, includeInactive);
        return found;
    }

    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
            if (includeInactive || object->activeInHierarchy()) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // The object, its components and its children as JSON, for scene dumps.
    void Dump(nlohmann::json& out) const;

  private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;

    SceneObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    std::unique_ptr<Component> Detach(Component& component);

    template <class T>
    void AppendComponents(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
    }

    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        AppendComponents(found);
        for (const auto& child : children_) {
            child->AppendComponentsInChildren(found, includeInactive);
        }
    }

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    // components_[0] is the Transform.
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    int layer_ = 0;
};

}  // namespace platform

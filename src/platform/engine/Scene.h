#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace platform {

class Engine;
class Transform;

// Owns the root objects and runs the per-frame phases over the tree. Destruction requested with Destroy happens at
// the end of the frame; DestroyImmediate happens inside the call, except from inside destruction hooks, where it
// waits until the destruction under way is complete so that no object is freed while its hooks run.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    // A new active object, a root when parent is null, otherwise the parent's last child (local placement zero).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    static void Destroy(SceneObject& object);
    // Throws InvalidOperationException for a Transform: it goes with its object.
    static void Destroy(Component& component);
    static void DestroyImmediate(SceneObject& object);
    static void DestroyImmediate(Component& component);

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject& GetRoot(std::size_t index) const;
    // An active object by name anywhere in the tree, or by a path of names from a root ("a/b/c").
    SceneObject* Find(std::string_view nameOrPath) const;
    // The same by the path's names, which may hold "/": one name is looked for anywhere.
    SceneObject* FindByNames(std::span<const std::string_view> names) const;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }

    // Every root with its subtree.
    nlohmann::json Dump() const;

    // Frame phases, run by the Engine.
    void RunUpdate();
    void RunLateUpdate();
    void RunDeferredDestroy();
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    // Destroys every object, with its hooks.
    void Clear();

  private:
    friend class Transform;

    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
    std::unique_ptr<SceneObject> TakeOut(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void RunQueuedImmediate();
    std::vector<Ref<Component>> ActiveComponents() const;

    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<EngineObject>> pendingDestroy_;
    std::vector<Ref<EngineObject>> queuedImmediate_;
    int destroyDepth_ = 0;
};

}  // namespace platform

#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

class SceneObject;

// Calls the component hooks. Every entry point re-reads the current state before each hook and holds handles,
// not pointers, so hooks may create, destroy, move, activate or deactivate objects while a walk is under way.
// An exception that escapes a hook is logged as an error and the walk goes on.
class Lifecycle {
  public:
    // Brings one component's hooks in line with its state: Awake when its object is first active in the
    // hierarchy, OnEnable or OnDisable when "enabled and active" changed.
    static void Refresh(Component& component);
    // Refresh for every component of the subtree whose activity follows the root, parents first.
    static void RefreshTree(SceneObject& root);

    static void StartAndUpdate(const std::vector<Ref<Component>>& components);
    static void LateUpdate(const std::vector<Ref<Component>>& components);
    static void ApplicationPause(const std::vector<Ref<Component>>& components, bool paused);
    static void ApplicationQuit(const std::vector<Ref<Component>>& components);

    // Marks the subtree as being destroyed, then runs OnDisable over it and after that OnDestroy, parents first.
    static void RunDestroyHooks(SceneObject& root);
    static void RunDestroyHooks(Component& component);

  private:
    using Hook = void (Component::*)();
    static void Invoke(Component& component, Hook hook);
    static void Disable(Component& component);
    static void MarkDestroying(SceneObject& root, std::vector<Ref<Component>>& components);
};

}  // namespace platform

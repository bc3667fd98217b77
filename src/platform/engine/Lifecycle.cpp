/*
 * Drives component hooks from the flags awoken_, enableNotified_, started_ and destroying_. Each
 * flag changes before its hook runs, so a hook that causes another pass finds the step already
 * taken. Refresh and RefreshTree react to changes of activity, the frame functions walk a list
 * given by the caller, and RunDestroyHooks winds down a component or a subtree.
 */
#include "platform/engine/Lifecycle.h"

#include <exception>

#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {

// Copies the list into handles, because a hook may add or remove components while the caller walks
// it.
std::vector<Ref<Component>> ComponentsOf(const SceneObject& object) {
    std::vector<Ref<Component>> refs;
    for (Component* component : object.GetComponents<Component>()) {
        refs.emplace_back(component);
    }
    return refs;
}

bool ShouldRun(const Component& component) {
    return component.isActiveAndEnabled() && component.sceneObject().activeInHierarchy();
}

}  // namespace

void Lifecycle::Invoke(Component& component, Hook hook) {
    try {
        (component.*hook)();
    } catch (const std::exception& error) {
        EngineLog::Error(error.what());
    }
}

void Lifecycle::Refresh(Component& component) {
    const Ref<Component> guard(component);
    SceneObject& object = component.sceneObject();
    // RunDestroyHooks sends the last OnDisable itself, so a change of state during destruction
    // must not bring another OnEnable.
    if (component.destroying_ || object.destroying_) {
        return;
    }
    if (!object.activeInHierarchy()) {
        if (component.enableNotified_) {
            Disable(component);
        } else {
            // A disabled component may still have routines from when its object was active. It is
            // owed no OnDisable, so they are stopped here directly.
            component.StopAllRoutines();
        }
        return;
    }
    if (!component.awoken_) {
        component.awoken_ = true;
        Invoke(component, &Component::Awake);
        // Awake may have destroyed the component, so the handle is tested before any member is
        // read.
        if (!guard || component.destroying_) {
            return;
        }
    }
    // Read only now because Awake may have disabled the component or deactivated its object, in
    // which case OnEnable must not follow.
    const bool wanted = component.enabled_ && object.activeInHierarchy();
    if (wanted && !component.enableNotified_) {
        component.enableNotified_ = true;
        Invoke(component, &Component::OnEnable);
    } else if (!wanted && component.enableNotified_) {
        Disable(component);
    }
}

void Lifecycle::Disable(Component& component) {
    component.enableNotified_ = false;
    // Routines belong to the active object: a disabled component on an active object keeps them.
    if (!component.sceneObject().activeInHierarchy() || component.destroying_) {
        component.StopAllRoutines();
    }
    Invoke(component, &Component::OnDisable);
}

void Lifecycle::RefreshTree(SceneObject& root) {
    const Ref<SceneObject> self(root);
    for (const auto& component : ComponentsOf(root)) {
        if (component) {
            Refresh(*component);
        }
        if (!self) {
            return;
        }
    }
    // Hooks may reparent, add or destroy children, which would upset a direct walk over children_.
    std::vector<Ref<SceneObject>> children;
    for (const auto& child : root.children_) {
        children.emplace_back(child.get());
    }
    for (const auto& child : children) {
        // A child moved elsewhere meanwhile was refreshed by the move.
        if (child && child->parent_ == &root && child->activeSelf_) {
            RefreshTree(*child);
        }
        // Once the root is gone, the parent comparison for the next child would use a dead object.
        if (!self) {
            return;
        }
    }
}

// Two passes let every Start in the list run before the first Update. If the list is A, B and B's
// Start enables A, A's turn to start has passed: the second pass skips it and the next call starts
// it.
void Lifecycle::StartAndUpdate(const std::vector<Ref<Component>>& components) {
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component != nullptr && !component->started_ && ShouldRun(*component)) {
            component->started_ = true;
            Invoke(*component, &Component::Start);
        }
    }
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component != nullptr && component->started_ && ShouldRun(*component)) {
            Invoke(*component, &Component::Update);
        }
    }
}

void Lifecycle::LateUpdate(const std::vector<Ref<Component>>& components) {
    for (const auto& ref : components) {
        Component* component = ref.Get();
        // A component enabled during Update has not started yet, so it gets no LateUpdate until a
        // later StartAndUpdate has called its Start.
        if (component != nullptr && component->started_ && ShouldRun(*component)) {
            Invoke(*component, &Component::LateUpdate);
        }
    }
}

void Lifecycle::ApplicationPause(const std::vector<Ref<Component>>& components, bool paused) {
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr || !ShouldRun(*component)) {
            continue;
        }
        // OnApplicationPause takes an argument and so does not fit Hook; this repeats the handling
        // in Invoke.
        try {
            component->OnApplicationPause(paused);
        } catch (const std::exception& error) {
            EngineLog::Error(error.what());
        }
    }
}

void Lifecycle::ApplicationQuit(const std::vector<Ref<Component>>& components) {
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component != nullptr && ShouldRun(*component)) {
            Invoke(*component, &Component::OnApplicationQuit);
        }
    }
}

void Lifecycle::MarkDestroying(SceneObject& root, std::vector<Ref<Component>>& components) {
    // The whole subtree is flagged before the first hook runs, so Refresh ignores its components
    // whatever those hooks change.
    root.destroying_ = true;
    for (const auto& component : root.components_) {
        components.emplace_back(component.get());
    }
    for (const auto& child : root.children_) {
        MarkDestroying(*child, components);
    }
}

void Lifecycle::RunDestroyHooks(SceneObject& root) {
    std::vector<Ref<Component>> components;
    MarkDestroying(root, components);
    for (const auto& ref : components) {
        if (ref && !ref->destroying_) {
            // Set before Disable, which then stops the routines even though the object may still
            // be active in the hierarchy.
            ref->destroying_ = true;
            if (ref->enableNotified_) {
                Disable(*ref);
            }
        }
    }
    for (const auto& ref : components) {
        if (ref) {
            ref->StopAllRoutines();
            // A component whose object was never active had no Awake, so it gets no OnDestroy
            // either.
            if (ref->awoken_) {
                Invoke(*ref, &Component::OnDestroy);
            }
        }
    }
}

void Lifecycle::RunDestroyHooks(Component& component) {
    const Ref<Component> guard(component);
    component.destroying_ = true;
    if (component.enableNotified_) {
        Disable(component);
    }
    // OnDisable may already have deleted the component.
    if (guard) {
        component.StopAllRoutines();
        if (component.awoken_) {
            Invoke(component, &Component::OnDestroy);
        }
    }
}

}  // namespace platform

#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform {

// Sends a UI event to the handlers of one object, or to the nearest object up the hierarchy that has one. Only
// enabled components of active objects count. Handlers may destroy objects: each is checked before it is called.
class ExecuteEvents {
  public:
    // Calls every handler on the object; true when there was one.
    template <class Handler>
    static bool Execute(SceneObject* target, const std::function<void(Handler&)>& call) {
        if (target == nullptr) {
            return false;
        }
        std::vector<Ref<Component>> handlers;
        for (Component* component : target->GetComponents<Component>()) {
            if (IsHandler<Handler>(*component)) {
                handlers.emplace_back(component);
            }
        }
        for (const Ref<Component>& handler : handlers) {
            if (Component* alive = handler.Get(); alive != nullptr && alive->isActiveAndEnabled()) {
                call(dynamic_cast<Handler&>(*alive));
            }
        }
        return !handlers.empty();
    }

    // The object itself or its nearest ancestor with a handler; null when none has one.
    template <class Handler>
    static SceneObject* GetEventHandler(SceneObject* start) {
        for (Transform* at = start ? &start->transform() : nullptr; at != nullptr; at = at->parent()) {
            for (Component* component : at->sceneObject().GetComponents<Component>()) {
                if (IsHandler<Handler>(*component)) {
                    return &at->sceneObject();
                }
            }
        }
        return nullptr;
    }

    // Execute on GetEventHandler(start); returns the object that handled it, or null.
    template <class Handler>
    static SceneObject* ExecuteHierarchy(SceneObject* start, const std::function<void(Handler&)>& call) {
        SceneObject* handler = GetEventHandler<Handler>(start);
        Execute<Handler>(handler, call);
        return handler;
    }

  private:
    template <class Handler>
    static bool IsHandler(const Component& component) {
        return component.isActiveAndEnabled() && dynamic_cast<const Handler*>(&component) != nullptr;
    }
};

}  // namespace platform

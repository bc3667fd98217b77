#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/EngineObject.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;

// A part of a scene object's behaviour. The scene calls the hooks in this order: Awake once when the object is
// first active in the hierarchy (inside SetActive(true), or inside AddComponent on an active object), OnEnable
// after it and at each activation, Start once at the update phase of the next frame, then Update and LateUpdate
// every frame while enabled and active, OnDisable at deactivation, OnDestroy when destroyed (if awoken).
class Component : public EngineObject {
  public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awoken and on an object that is active in the hierarchy: the per-frame hooks run.
    bool isActiveAndEnabled() const { return enableNotified_; }

    // Starts a frame-sliced routine owned by this component: it is stopped when the component is destroyed or its
    // object becomes inactive. On an inactive object nothing starts and an error is logged.
    RoutineHandle StartRoutine(std::function<Task<>(CancellationToken)> body);
    void StopAllRoutines();

    // The class name without namespaces, for scene dumps.
    virtual std::string TypeName() const;
    // Writes the component's key fields into a scene dump.
    virtual void Dump(nlohmann::json& out) const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

  private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool destroying_ = false;
    std::vector<RoutineHandle> routines_;
};

}  // namespace platform

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace enginetest {

// A component that records every hook it receives as "<tag>.<Hook>", and can run an action inside one hook.
class HookRecorder : public platform::Component {
  public:
    HookRecorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    std::function<void()> onAwake, onStart, onUpdate, onDestroy, onDisable;

  protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", nullptr); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", nullptr); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume", nullptr); }
    void OnApplicationQuit() override { Record("Quit", nullptr); }

  private:
    // The action is a copy: it may destroy this component, and with it the member it came from.
    void Record(const char* hook, std::function<void()> action) {
        log_.push_back(tag_ + "." + hook);
        if (action) {
            action();
        }
    }

    std::vector<std::string>& log_;
    std::string tag_;
};

}  // namespace enginetest

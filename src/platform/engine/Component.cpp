/*
 * Implements what components share: access to the owning object's surroundings, the enabled
 * switch, owned routines and the type name for dumps. Calls that reach the Transform or engine go
 * through owner_, which is still null during construction, so they belong in the hooks and not in
 * constructors.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "platform/core/EngineLog.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform {

Component::~Component() { StopAllRoutines(); }

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Refresh runs after the flag is stored; isActiveAndEnabled reports enableNotified_, which is
    // not set here.
    Lifecycle::Refresh(*this);
}

RoutineHandle Component::StartRoutine(std::function<Task<>(CancellationToken)> body) {
    // Only the object's active state counts, so a disabled component on an active object can still
    // start routines.
    if (destroying_ || !owner_->activeInHierarchy()) {
        EngineLog::Error("Routine couldn't be started because the object '" + owner_->name + "' is inactive!");
        return {};
    }
    // Finished handles are dropped at each start, which keeps the list from growing without end.
    std::erase_if(routines_, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
    RoutineHandle routine = RoutineHandle::Start(std::move(body));
    if (routine.IsRunning()) {
        routines_.push_back(routine);
    }
    return routine;
}

void Component::StopAllRoutines() {
    // Stopping resumes the routines inside this call, and they may start new ones.
    auto routines = std::exchange(routines_, {});
    // Routines started during this loop land in the emptied routines_, so they neither disturb the
    // iteration nor get stopped by it.
    for (auto& routine : routines) {
        routine.Stop();
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Namespaces go; template arguments stay as they are.
    const auto separator = name.rfind("::", name.find('<'));
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

void Component::Dump(nlohmann::json& out) const { (void)out; }

}  // namespace platform

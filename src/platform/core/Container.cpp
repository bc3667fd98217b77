/*
 * Resolves objects by type from bindings that hold a ready instance or a factory. The first
 * request runs the factory and caches its result in the binding, so later ones share it. A second
 * list records the created objects in order, for release in reverse.
 */
#include "platform/core/Container.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Exceptions.h"

namespace platform {

Container::~Container() {
    // Once the bindings are gone, created objects are released newest first. A dependency resolved
    // inside a factory is recorded before its dependent, so it is released after it.
    bindings_.clear();
    while (!created_.empty()) created_.pop_back();
}

void Container::Bind(std::type_index type, Binding binding) {
    if (!binding.instance && !binding.factory) throw ArgumentException("No instance to bind for " + TypeName(type));
    bindings_[type] = std::move(binding);
}

std::shared_ptr<void> Container::ResolveBinding(std::type_index type) {
    const auto it = bindings_.find(type);
    if (it == bindings_.end()) throw KeyNotFoundException("No binding for " + TypeName(type));
    if (it->second.instance) return it->second.instance;
    if (it->second.resolving) throw InvalidOperationException("Circular dependency while creating " + TypeName(type));
    // Marks the type while its factory runs, so a factory that asks for its own type, directly or
    // through others, throws instead of recursing without end.
    it->second.resolving = true;
    std::shared_ptr<void> instance;
    try {
        instance = it->second.factory(*this);
    } catch (...) {
        // Not cached: a later Resolve tries again.
        bindings_.at(type).resolving = false;
        throw;
    }
    // Looked up again: the factory may have bound further types, which invalidates iterators.
    Binding& binding = bindings_.at(type);
    binding.resolving = false;
    binding.instance = instance;
    created_.push_back(instance);
    return instance;
}

std::string Container::TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace platform

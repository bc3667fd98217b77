#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/engine/EngineObject.h"

namespace platform {

// A handle to a scene object or component that may outlive it. Once the target is destroyed the handle
// reads as null, and dereferencing it throws NullReferenceException instead of touching freed memory.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), anchor_(target ? target->Anchor() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when the handle was given a target that has been destroyed since.
    bool IsDestroyed() const { return anchor_ && !anchor_->alive; }

    // Handles are equal when they were given the same target, alive or not, so they can key maps.
    friend bool operator==(const Ref& a, const Ref& b) { return a.anchor_ == b.anchor_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    const void* Identity() const { return anchor_.get(); }

  private:
    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw NullReferenceException();
        }
        return *target;
    }

    T* target_ = nullptr;
    std::shared_ptr<detail::ObjectAnchor> anchor_;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    std::size_t operator()(const platform::Ref<T>& ref) const noexcept {
        return std::hash<const void*>()(ref.Identity());
    }
};

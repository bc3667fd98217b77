#pragma once

#include <functional>
#include <utility>

#include "platform/core/Disposable.h"
#include "platform/core/Event.h"

namespace platform {

// A value others can read and watch but not set: the owner holds the ReactiveProperty and hands this view out.
// A subscriber gets the current value at once, then each change (by ==), synchronously and at most once per change:
// when a handler sets the value again, later subscribers get only the newest value, never a stale one.
template <typename T>
class ReadOnlyReactiveProperty {
  public:
    using Observer = std::function<void(const T&)>;

    ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
    ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;

    const T& Value() const { return value_; }

    // Ends when the returned handle is disposed or destroyed.
    [[nodiscard]] Disposable Subscribe(Observer observer) {
        // Registered before the first delivery, so a change made by that delivery reaches it too.
        Disposable subscription = changed_.SubscribeScoped([observer, delivered = value_](const T& value) mutable {
            if (value == delivered) return;
            delivered = value;
            observer(value);
        });
        const T current = value_;
        observer(current);
        return subscription;
    }

    bool HasObservers() const { return changed_.HasSubscribers(); }

  protected:
    explicit ReadOnlyReactiveProperty(T initial) : value_(std::move(initial)) {}
    ~ReadOnlyReactiveProperty() = default;

    void Assign(const T& value) {
        if (value == value_) return;
        value_ = value;
        // Handlers receive the live value: after a nested change the rest of this raise sees the newest value.
        changed_.Raise(value_);
    }

  private:
    T value_;
    Event<const T&> changed_;
};

}  // namespace platform

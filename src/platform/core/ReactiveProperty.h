#pragma once

#include <utility>

#include "platform/core/ReadOnlyReactiveProperty.h"

namespace platform {

// A value that hands its current value to each new subscriber and then notifies changes synchronously.
template <typename T>
class ReactiveProperty final : public ReadOnlyReactiveProperty<T> {
  public:
    explicit ReactiveProperty(T initial = T{}) : ReadOnlyReactiveProperty<T>(std::move(initial)) {}

    // Notifies the subscribers only when the new value differs from the current one.
    void SetValue(const T& value) { this->Assign(value); }
};

}  // namespace platform

#pragma once

#include <functional>
#include <utility>

#include "platform/core/IDisposable.h"

namespace platform {

class CompositeDisposable;

// An owned handle that runs its release action once: on Dispose() or, at the latest, when destroyed.
// Subscriptions are handed out as these, so dropping one ends the subscription.
class Disposable final : public IDisposable {
  public:
    Disposable() = default;
    explicit Disposable(std::function<void()> release) : release_(std::move(release)) {}
    Disposable(Disposable&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() override { Dispose(); }

    static Disposable Empty() { return {}; }

    void Dispose() override;
    // True until the release action has run (false for an empty handle).
    bool IsActive() const { return static_cast<bool>(release_); }

    // Hands this handle to the composite, which disposes it with the others.
    void AddTo(CompositeDisposable& composite) &&;

  private:
    std::function<void()> release_;
};

}  // namespace platform

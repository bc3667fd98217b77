#include "platform/core/Disposable.h"

#include "platform/core/CompositeDisposable.h"

namespace platform {

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
}

void Disposable::Dispose() {
    // Cleared before the call, so a release action that reaches this handle again does nothing.
    if (auto release = std::exchange(release_, nullptr)) release();
}

void Disposable::AddTo(CompositeDisposable& composite) && { composite.Add(std::move(*this)); }

}  // namespace platform

/*
 * Implements cooperative cancellation on a state block shared by a source and its tokens. Register
 * stores a callback under an id, Cancel sets the flag and runs the stored callbacks, and a
 * registration removes its entry by that id. The mutex guards the flag and the list, while
 * callbacks run outside it.
 */
#include "platform/core/CancellationToken.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace platform {

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    // Self-assignment is skipped, since Dispose would drop the very registration being kept.
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (auto state = state_.lock(); state && id_ != 0) {
        std::lock_guard lock(state->mutex);
        std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
    }
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!state_) {
        return {};
    }
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            const auto id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(fn));
            return CancellationRegistration(state_, id);
        }
    }
    // Cancelled already: the lock is released by now, so fn may use the same token without
    // deadlocking.
    fn();
    return {};
}

bool CancellationTokenSource::IsCancellationRequested() const { return Token().IsCancellationRequested(); }

void CancellationTokenSource::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) {
            return;
        }
        state_->cancelled = true;
        // Swapped out under the lock and run after it, so a callback can register, dispose or call
        // Cancel again, which then returns at the flag.
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, fn] : callbacks) {
        fn();
    }
}

std::shared_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinked(
    const std::vector<CancellationToken>& tokens) {
    auto source = std::make_shared<CancellationTokenSource>();
    std::weak_ptr<CancellationTokenSource> weak = source;
    for (const auto& token : tokens) {
        // The callback holds the source weakly, so a long-lived token does not keep it alive. A
        // token that is cancelled already cancels the source right here.
        source->links_.push_back(token.Register([weak] {
            if (auto s = weak.lock()) {
                s->Cancel();
            }
        }));
    }
    return source;
}

}  // namespace platform

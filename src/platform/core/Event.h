#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/core/EventToken.h"

namespace platform {

// A multicast event, raised synchronously on the main thread. Handlers run in subscription order. During a raise,
// a handler unsubscribed by an earlier one is not called, and one subscribed is called only from the next raise;
// destroying the event inside a handler ends the raise. An exception from a handler ends the raise and propagates.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    EventToken Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(handler), true});
        state_->entries.push_back(entry);
        return EventToken{entry->id};
    }

    // A subscription that ends when the returned handle is disposed or destroyed; harmless after the event is gone.
    [[nodiscard]] Disposable SubscribeScoped(Handler handler) {
        const EventToken token = Subscribe(std::move(handler));
        return Disposable([weak = std::weak_ptr<State>(state_), token] {
            if (auto state = weak.lock()) Remove(*state, token);
        });
    }

    // False when the token names no current subscription.
    bool Unsubscribe(EventToken token) { return Remove(*state_, token); }

    void Clear() {
        for (auto& entry : state_->entries) entry->alive = false;
        state_->entries.clear();
    }

    bool HasSubscribers() const { return !state_->entries.empty(); }
    std::size_t SubscriberCount() const { return state_->entries.size(); }

    void Raise(Args... args) const {
        if (state_->entries.empty()) return;
        // A copy, so that handlers may change the list; `alive` tells which entries still count.
        const auto snapshot = state_->entries;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->handler(args...);
        }
    }

  private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
    };

    static bool Remove(State& state, EventToken token) {
        const auto it = std::find_if(state.entries.begin(), state.entries.end(),
                                     [&](const auto& entry) { return entry->id == token.id; });
        if (it == state.entries.end()) return false;
        (*it)->alive = false;
        state.entries.erase(it);
        return true;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform

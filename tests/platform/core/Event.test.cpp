/*
 * Checks how event subscriptions start and end, including changes made by a handler while the
 * event is being raised. Subscribe gives a token for removal by hand, SubscribeScoped a Disposable
 * that removes the handler when it is disposed or destroyed. Disposable runs its release action at
 * most once, and CompositeDisposable holds several to release together. Handlers record their
 * calls in local vectors and counters, so the expected order can be compared directly.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CompositeDisposable.h"
#include "platform/core/Disposable.h"

using platform::CompositeDisposable;
using platform::Disposable;
using platform::Event;
using platform::EventToken;

TEST(Event, RaisesToEverySubscriberInOrder) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise(0, "nobody listens");
    const EventToken first =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
    EXPECT_TRUE(event.HasSubscribers());
    event.Raise(1, ":");
    EXPECT_TRUE(event.Unsubscribe(first));
    // A spent token and a default one match no subscriber, which is reported by false and not by
    // an error.
    EXPECT_FALSE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(EventToken{}));
    event.Raise(2, ":");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

// Each Subscribe makes its own entry with its own token. Two calls come from the first raise and
// one from the second, 3 in all.
TEST(Event, TheSameHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Event<> event;
    int calls = 0;
    const auto handler = [&] { ++calls; };
    const EventToken a = event.Subscribe(handler);
    event.Subscribe(handler);
    event.Raise();
    EXPECT_EQ(calls, 2);
    event.Unsubscribe(a);
    event.Raise();
    EXPECT_EQ(calls, 3);
}

TEST(Event, HandlerThatUnsubscribesItselfIsNotCalledAgain) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the handler, which captures it by reference and reads it only during a
    // raise, when the assignment is done.
    EventToken self;
    self = event.Subscribe([&] {
        calls.push_back("self");
        event.Unsubscribe(self);
    });
    event.Subscribe([&] { calls.push_back("other"); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other"}));
}

// The second handler is removed before its turn, so a raise must honour removals made while it
// runs instead of calling from an earlier copy of the list.
TEST(Event, HandlerRemovedDuringARaiseIsSkippedInThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    EventToken second;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Subscribe([&] { calls.push_back("third"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(Event, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    bool added = false;
    event.Subscribe([&] {
        calls.push_back("first");
        // Subscribes once only; otherwise each raise would add another "late" handler.
        if (!added) {
            added = true;
            event.Subscribe([&] { calls.push_back("late"); });
        }
    });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Event, DestroyedByAHandlerEndsTheRaise) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    event->Subscribe([&] {
        calls.push_back("first");
        // Destroys the event while its own Raise is still on the stack. Raise must not touch the
        // object after this handler returns.
        event.reset();
    });
    event->Subscribe([&] { calls.push_back("second"); });
    event->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(Event, HandlerErrorPropagatesAndStopsTheRaise) {
    Event<> event;
    int later = 0;
    event.Subscribe([] { throw std::runtime_error("handler failed"); });
    event.Subscribe([&] { ++later; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(later, 0);
    // The error stops this raise but leaves both handlers subscribed.
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(Event, ScopedSubscriptionEndsWithItsHandle) {
    auto event = std::make_unique<Event<int>>();
    int sum = 0;
    {
        Disposable subscription = event->SubscribeScoped([&](int n) { sum += n; });
        event->Raise(1);
    }
    // The handle has ended with its scope, so 10 is not added and the sum stays 1.
    event->Raise(10);
    EXPECT_EQ(sum, 1);
    EXPECT_FALSE(event->HasSubscribers());

    Disposable outlives = event->SubscribeScoped([&](int n) { sum += n; });
    event->Raise(100);
    event.reset();
    // Disposing after the event is gone must do nothing. The sum is 1 + 100 = 101.
    outlives.Dispose();
    EXPECT_EQ(sum, 101);
}

TEST(Event, ClearDropsAllSubscribers) {
    Event<> event;
    int calls = 0;
    event.Subscribe([&] {
        ++calls;
        // Clearing inside a handler also keeps the second handler from running in the same raise,
        // so two raises give one call.
        event.Clear();
    });
    event.Subscribe([&] { ++calls; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Disposable, ReleasesOnceOnDisposeOrDestruction) {
    int released = 0;
    {
        Disposable d([&] { ++released; });
        EXPECT_TRUE(d.IsActive());
        d.Dispose();
        d.Dispose();
        EXPECT_FALSE(d.IsActive());
    }
    EXPECT_EQ(released, 1);
    {
        Disposable d([&] { ++released; });
        Disposable moved = std::move(d);
        // The action has moved on, so the emptied handle releases nothing; the new owner does so
        // at the end of the scope.
        d.Dispose();
        EXPECT_EQ(released, 1);
    }
    EXPECT_EQ(released, 2);
    Disposable target([&] { ++released; });
    // Assignment first releases what the target held, taking the count from 2 to 3. The new action
    // adds its 10 only on Dispose.
    target = Disposable([&] { released += 10; });
    EXPECT_EQ(released, 3);
    target.Dispose();
    EXPECT_EQ(released, 13);
    EXPECT_FALSE(Disposable::Empty().IsActive());
}

TEST(CompositeDisposable, DisposesEverythingInOrderAndLateAdditionsAtOnce) {
    std::vector<int> order;
    CompositeDisposable bag;
    Disposable([&] { order.push_back(1); }).AddTo(bag);
    bag.Add(Disposable([&] { order.push_back(2); }));
    EXPECT_EQ(bag.Count(), 2u);
    EXPECT_TRUE(order.empty());
    bag.Dispose();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(bag.IsDisposed());
    // A disposed composite does not store what it is given but releases it at once, so the count
    // stays 0.
    Disposable([&] { order.push_back(3); }).AddTo(bag);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, ClearKeepsItUsable) {
    int released = 0;
    CompositeDisposable bag;
    bag.Add(Disposable([&] {
        ++released;
        // A release that adds to the composite while it clears.
        bag.Add(Disposable([&] { released += 10; }));
    }));
    // The addition made during the clear must survive it: released is 1 with one item held, and
    // the later Dispose brings it to 11.
    bag.Clear();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(bag.IsDisposed());
    EXPECT_EQ(bag.Count(), 1u);
    bag.Dispose();
    EXPECT_EQ(released, 11);
}

TEST(CompositeDisposable, EndsEventSubscriptions) {
    Event<int> event;
    int sum = 0;
    CompositeDisposable subscriptions;
    event.SubscribeScoped([&](int n) { sum += n; }).AddTo(subscriptions);
    event.SubscribeScoped([&](int n) { sum += 2 * n; }).AddTo(subscriptions);
    event.Raise(1);
    subscriptions.Dispose();
    event.Raise(100);
    // Only the first raise counts: 1 + 2 * 1 = 3.
    EXPECT_EQ(sum, 3);
    EXPECT_FALSE(event.HasSubscribers());
}

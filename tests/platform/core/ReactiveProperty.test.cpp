/*
 * Checks that a ReactiveProperty delivers its current value on subscription and afterwards only
 * real changes. Subscribe returns a Disposable that ends the subscription. The later tests change,
 * extend or destroy the property from inside a handler, where a nested notification runs before
 * the outer one has finished. Handlers append to a vector, so the expected lists show both the
 * order and the absence of outdated values.
 */
#include "platform/core/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CompositeDisposable.h"
#include "platform/core/math/Vector2.h"

using platform::CompositeDisposable;
using platform::Disposable;
using platform::ReactiveProperty;
using platform::ReadOnlyReactiveProperty;
using platform::Vector2;

TEST(ReactiveProperty, DeliversTheCurrentValueThenOnlyChanges) {
    ReactiveProperty<float> zoom(13.0f);
    std::vector<float> seen;
    Disposable subscription = zoom.Subscribe([&](float z) { seen.push_back(z); });
    EXPECT_EQ(seen, (std::vector<float>{13.0f}));
    // Setting the value it already has notifies nobody; the same holds for the second 14.5 below.
    zoom.SetValue(13.0f);
    zoom.SetValue(14.5f);
    zoom.SetValue(14.5f);
    zoom.SetValue(13.0f);
    EXPECT_EQ(seen, (std::vector<float>{13.0f, 14.5f, 13.0f}));
    EXPECT_EQ(zoom.Value(), 13.0f);
    subscription.Dispose();
    zoom.SetValue(1.0f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(zoom.HasObservers());
}

TEST(ReactiveProperty, ComparesVectorsExactly) {
    ReactiveProperty<Vector2> location(Vector2(139.84734f, 35.74321f));
    int notifications = 0;
    Disposable subscription = location.Subscribe([&](const Vector2&) { ++notifications; });
    location.SetValue(Vector2(139.84734f, 35.74321f));
    location.SetValue(Vector2(139.84734f, std::nextafter(35.74321f, 0.0f)));
    // One call on subscribing, none for the equal vector, and one for a change to the next float.
    EXPECT_EQ(notifications, 2);
}

TEST(ReactiveProperty, ReadOnlyViewWatchesTheOwnersValue) {
    ReactiveProperty<bool> owner(false);
    // A reference to the owner itself, so later changes are seen without copying.
    ReadOnlyReactiveProperty<bool>& view = owner;
    std::vector<bool> seen;
    Disposable subscription = view.Subscribe([&](bool on) { seen.push_back(on); });
    owner.SetValue(true);
    EXPECT_TRUE(view.Value());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ReactiveProperty, EverySubscriberHearsEachChangeOnce) {
    ReactiveProperty<std::string> name("a");
    std::vector<std::string> seen;
    CompositeDisposable subscriptions;
    name.Subscribe([&](const std::string& s) { seen.push_back("1" + s); }).AddTo(subscriptions);
    name.Subscribe([&](const std::string& s) { seen.push_back("2" + s); }).AddTo(subscriptions);
    name.SetValue("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"1a", "2a", "1b", "2b"}));
}

// A handler that sets the value again (a switch turned back) must not leave later subscribers on a stale value.
TEST(ReactiveProperty, ChangeMadeByAHandlerReachesEveryoneWithoutStaleValues) {
    ReactiveProperty<int> value(0);
    std::vector<std::string> seen;
    CompositeDisposable subscriptions;
    value
        .Subscribe([&](int v) {
            seen.push_back("a" + std::to_string(v));
            // Starts a second notification inside the first, before the next subscriber has heard
            // of 1. That subscriber then gets 2 from the inner pass, and the outer pass must not
            // follow with the old 1: "b1" is absent from the list.
            if (v == 1) value.SetValue(2);
        })
        .AddTo(subscriptions);
    value.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); }).AddTo(subscriptions);
    value.SetValue(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a0", "b0", "a1", "a2", "b2"}));
    EXPECT_EQ(value.Value(), 2);
}

TEST(ReactiveProperty, ChangeMadeByTheFirstDeliveryIsDeliveredToo) {
    ReactiveProperty<int> value(0);
    std::vector<int> seen;
    Disposable subscription = value.Subscribe([&](int v) {
        seen.push_back(v);
        // Runs while Subscribe is still delivering the first value, before it has returned the
        // handle. The change to 5 must reach this handler all the same.
        if (v == 0) value.SetValue(5);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
}

TEST(ReactiveProperty, SubscriberAddedDuringANotificationStartsWithTheCurrentValue) {
    ReactiveProperty<int> value(0);
    std::vector<std::string> seen;
    // Declared outside the handler so that the new subscription outlives the call that creates it.
    Disposable late;
    Disposable first = value.Subscribe([&](int v) {
        seen.push_back("first" + std::to_string(v));
        // The new subscriber gets 1 from its own Subscribe and must not get it again from the
        // notification in progress, so "late1" appears once.
        if (v == 1) late = value.Subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    value.SetValue(1);
    value.SetValue(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first0", "first1", "late1", "first2", "late2"}));
}

TEST(ReactiveProperty, DestroyedByAHandlerStopsNotifying) {
    auto value = std::make_unique<ReactiveProperty<int>>(0);
    std::vector<std::string> seen;
    Disposable first = value->Subscribe([&](int v) {
        seen.push_back("first" + std::to_string(v));
        // Destroys the property during its own notification. The second handler is then not called
        // with 1, and SetValue must not use the object any more.
        if (v == 1) value.reset();
    });
    Disposable second = value->Subscribe([&](int v) { seen.push_back("second" + std::to_string(v)); });
    value->SetValue(1);
    // Both handles outlive the property, and disposing them must still work.
    first.Dispose();
    second.Dispose();
    EXPECT_EQ(seen, (std::vector<std::string>{"first0", "second0", "first1"}));
}

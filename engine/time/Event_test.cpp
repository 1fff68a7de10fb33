/*
 * Checks how Event and Subscription share state: destroying a subscription stops its callback, the
 * list may change during a raise, and a subscription may outlive its event.
 */
#include "engine/time/Event.h"

#include <gmock/gmock.h>

#include <optional>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(Event, SubscriptionUnsubscribesWhenDestroyed) {
    Event<int> event;
    std::vector<int> seen;
    {
        Subscription s = event.Subscribe([&](int v) { seen.push_back(v); });
        event(1);
    }
    event(2);
    EXPECT_THAT(seen, ElementsAre(1));
    // No raise is running when the subscription dies, so its slot is erased at once.
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(Event, CallbacksMayUnsubscribeThemselvesAndOthersWhileRaised) {
    Event<> event;
    std::vector<std::string> calls;
    std::optional<Subscription> a, b, c;
    a = event.Subscribe([&] {
        calls.push_back("a");
        a.reset();   // itself
        c.reset();   // a later one: skipped in this raise
    });
    b = event.Subscribe([&] {
        calls.push_back("b");
        b = event.Subscribe([&] { calls.push_back("b2"); });   // joins from the next raise
    });
    c = event.Subscribe([&] { calls.push_back("c"); });
    event();
    // The slot of c has id 0 by the time the loop gets there, and b2 lies past the slot count
    // taken when the raise began.
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    calls.clear();
    event();
    EXPECT_THAT(calls, ElementsAre("b2"));
}

TEST(Event, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> event;
        s = event.Subscribe([] {});
        EXPECT_TRUE(s.IsActive());
    }
    // The event held the only lasting reference to its state, so the weak pointer has expired.
    EXPECT_FALSE(s.IsActive());
    s.Reset();
}

}  // namespace
}  // namespace engine

/*
 * Checks the event bus's calling order, its two queues, the time budget and the lock through the
 * public static calls. Each test registers listeners that write to a common journal, sends events,
 * and compares the journal or a return value with what the rules give. The bus is process-wide, so
 * the fixture resets it before and after a test. Its clock is replaced by a number that moves only
 * when a listener's action adds to it, so budgets are exact; the tests with a second thread wait
 * in real time.
 */
#include "core/EventManager.h"

#include "core/Events.h"
#include "engine/scene/ProcessState.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

constexpr uint32_t kExp = Event_PlayerExpAdded::ID;
constexpr uint32_t kSkin = SkinEquippedEvent::ID;

// Shared ownership is what QueueEvent needs; tests of ProcessEventNow pass a temporary instead,
// since that call delivers before it returns.
std::shared_ptr<BaseEvent> Exp(int amount) { return std::make_shared<Event_PlayerExpAdded>(amount); }

// Journals "<name>:<payload>" for every event it receives, then runs its action.
class Recorder final : public IEventListener {
public:
    Recorder(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void OnEvent(const BaseEvent& event) override {
        // As<T>() gives null for another id, so at most one of the two tests replaces the "?".
        std::string payload = "?";
        if (const auto* exp = event.As<Event_PlayerExpAdded>()) payload = std::to_string(exp->expAmount);
        if (const auto* skin = event.As<SkinEquippedEvent>()) payload = "skin" + std::to_string(skin->skinIndex);
        // Written before the action runs, so an action that throws or sends a nested event still
        // leaves this entry first.
        m_journal.push_back(m_name + ":" + payload);
        if (m_action) m_action(event);
    }
    std::function<void(const BaseEvent&)> m_action;

private:
    std::string m_name;
    // One journal serves all recorders of a test, which makes the order across listeners visible.
    std::vector<std::string>& m_journal;
};

class EventBus : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset also clears the bus's clock, so it has to come before SetClock.
        engine::ProcessState::ResetAll();
        EventManager::SetClock([this] { return m_now; });
    }
    // The listeners and the clock die with the fixture.
    void TearDown() override { engine::ProcessState::ResetAll(); }

    Recorder& Listen(const std::string& name, uint32_t id = kExp) {
        // The bus keeps raw pointers; each recorder has its own heap block, so its address
        // survives growth of the vector.
        Recorder& r = *m_listeners.emplace_back(std::make_unique<Recorder>(name, m_journal));
        EventManager::AddListener(&r, id);
        return r;
    }
    // Every delivery to this listener takes `seconds` of real time.
    void CostsTime(Recorder& r, double seconds) {
        // The time is added inside OnEvent, hence before Process compares the elapsed time with
        // its budget.
        r.m_action = [this, seconds](const BaseEvent&) { m_now += seconds; };
    }
    std::vector<std::string> Drained(double maxTime = 1) {
        m_journal.clear();
        // One call drains one of the two queues, so a test that wants to see both calls Drained
        // twice.
        EventManager::Process(maxTime);
        return m_journal;
    }

    double m_now = 0;
    std::vector<std::string> m_journal;
    std::vector<std::unique_ptr<Recorder>> m_listeners;
};

TEST_F(EventBus, ListenerRegisteredLastIsCalledFirst) {
    Listen("A");
    Listen("B");
    Listen("C");
    EXPECT_TRUE(EventManager::ProcessEventNow(Event_PlayerExpAdded(1)));
    EXPECT_THAT(m_journal, ElementsAre("C:1", "B:1", "A:1"));
    EXPECT_TRUE(EventManager::QueueEvent(Exp(2)));
    EXPECT_THAT(Drained(), ElementsAre("C:2", "B:2", "A:2"));
}

TEST_F(EventBus, ListenerMayRemoveItselfAndAddOthersDuringDelivery) {
    Listen("A");
    Recorder& b = Listen("B");
    Listen("C");
    Recorder d("D", m_journal);
    b.m_action = [&](const BaseEvent&) {
        // The list goes from A, B, C to A, C, D while the walk stands at index 1. Index 0 is next,
        // so A is called, and D at index 2 is already behind.
        EventManager::RemoveListener(&b, kExp);
        EventManager::AddListener(&d, kExp);
    };
    EventManager::ProcessEventNow(Event_PlayerExpAdded(1));
    EXPECT_THAT(m_journal, ElementsAre("C:1", "B:1", "A:1"));   // D joined during the delivery: not called
    m_journal.clear();
    EventManager::ProcessEventNow(Event_PlayerExpAdded(2));
    EXPECT_THAT(m_journal, ElementsAre("D:2", "C:2", "A:2"));
    // The recorder d dies with this function, before TearDown resets the bus, so its pointer is
    // taken out here.
    EventManager::RemoveListener(&d, kExp);
}

TEST_F(EventBus, ListenersRemovedDuringADeliveryAreSkipped) {
    Listen("A");
    Recorder& b = Listen("B");
    Recorder& c = Listen("C");
    c.m_action = [&](const BaseEvent&) {
        // Only A is left after both removals. The walk goes on to index 1, which is past the new
        // size of 1 and is skipped, then reaches A at 0.
        EventManager::RemoveListener(&c, kExp);
        EventManager::RemoveListener(&b, kExp);
    };
    EventManager::ProcessEventNow(Event_PlayerExpAdded(1));
    EXPECT_THAT(m_journal, ElementsAre("C:1", "A:1"));
}

TEST_F(EventBus, RemoveTakesTheLastOccurrenceOnePerCall) {
    Recorder& a = Listen("A");
    Listen("B");
    EventManager::AddListener(&a, kExp);   // A, B, A
    EventManager::ProcessEventNow(Event_PlayerExpAdded(1));
    EXPECT_THAT(m_journal, ElementsAre("A:1", "B:1", "A:1"));

    // Had the first A gone, the list would be B, A and the next delivery would read A:2, B:2.
    EventManager::RemoveListener(&a, kExp);   // A, B: the later A went
    m_journal.clear();
    EventManager::ProcessEventNow(Event_PlayerExpAdded(2));
    EXPECT_THAT(m_journal, ElementsAre("B:2", "A:2"));

    EventManager::RemoveListener(&a, kExp);
    // The id still has a list, so a listener missing from it is ignored; the exception is for an
    // id with no list.
    EventManager::RemoveListener(&a, kExp);   // no longer in the list: nothing happens
    m_journal.clear();
    EventManager::ProcessEventNow(Event_PlayerExpAdded(3));
    EXPECT_THAT(m_journal, ElementsAre("B:3"));
}

TEST_F(EventBus, RemovingFromAnIdNeverRegisteredIsAnErrorThatReleasesTheLock) {
    Recorder a("A", m_journal);
    EXPECT_THROW(EventManager::RemoveListener(&a, kSkin), std::out_of_range);
    Listen("B");
    // The lock is recursive, so this thread could take it again even if it had leaked; only
    // another thread can tell. B's registration makes the call return true.
    auto other = std::async(std::launch::async, [] { return EventManager::QueueEvent(Exp(1)); });
    ASSERT_EQ(other.wait_for(5s), std::future_status::ready) << "the lock is still held";
    EXPECT_TRUE(other.get());
}

TEST_F(EventBus, EventsOfAnIdWithoutRegistrationAreDropped) {
    EXPECT_FALSE(EventManager::QueueEvent(Exp(1)));
    EXPECT_FALSE(EventManager::ProcessEventNow(Event_PlayerExpAdded(2)));
    Listen("A");   // too late for the dropped event
    // Two drains look into both queues, whichever the event might have entered.
    EXPECT_THAT(Drained(), IsEmpty());
    EXPECT_THAT(Drained(), IsEmpty());
}

TEST_F(EventBus, AnEmptiedListStillAcceptsEventsAndDeliversThemToNobody) {
    Recorder& a = Listen("A");
    // The id keeps its now empty list, which is why both sends below return true.
    EventManager::RemoveListener(&a, kExp);
    EXPECT_TRUE(EventManager::QueueEvent(Exp(1)));
    EXPECT_TRUE(EventManager::ProcessEventNow(Event_PlayerExpAdded(2)));
    EXPECT_THAT(Drained(), IsEmpty());
    EventManager::AddListener(&a, kExp);   // the queued event was consumed by that drain
    EXPECT_THAT(Drained(), IsEmpty());
    EXPECT_THAT(Drained(), IsEmpty());
}

TEST_F(EventBus, EventQueuedByAListenerWaitsForTheNextDrain) {
    Recorder& a = Listen("A");
    a.m_action = [](const BaseEvent& e) {
        // The drain has already switched queues, so event 2 lands in the other one. The test for 1
        // keeps event 2 from queueing a further event.
        if (e.As<Event_PlayerExpAdded>()->expAmount == 1) EventManager::QueueEvent(Exp(2));
    };
    EventManager::QueueEvent(Exp(1));
    EXPECT_THAT(Drained(), ElementsAre("A:1"));
    EXPECT_THAT(Drained(), ElementsAre("A:2"));
    EXPECT_THAT(Drained(), IsEmpty());
}

TEST_F(EventBus, DeliveryNowFromInsideADrainHappensAtOnce) {
    Recorder& a = Listen("A");
    Listen("S", kSkin);
    a.m_action = [](const BaseEvent& e) {
        // This enters the bus again on the thread that holds its lock, and S is called before A's
        // own call returns.
        EventManager::ProcessEventNow(SkinEquippedEvent(e.As<Event_PlayerExpAdded>()->expAmount));
    };
    EventManager::QueueEvent(Exp(1));
    EventManager::QueueEvent(Exp(2));
    EXPECT_THAT(Drained(), ElementsAre("A:1", "S:skin1", "A:2", "S:skin2"));
}

TEST_F(EventBus, ZeroBudgetDeliversOneEventPerDrainAndLeftoversComeTwoDrainsLater) {
    CostsTime(Listen("A"), 0.25);
    for (int i = 1; i <= 3; ++i) EventManager::QueueEvent(Exp(i));
    // The first queue holds 1, 2, 3; 0.25 exceeds 0 after one delivery, so 2 and 3 stay. Drains
    // alternate between the queues, so the first one is served again on the third, fifth and
    // seventh call.
    EXPECT_THAT(Drained(0), ElementsAre("A:1"));
    EventManager::QueueEvent(Exp(4));   // into the other queue
    EXPECT_THAT(Drained(0), ElementsAre("A:4"));
    EventManager::QueueEvent(Exp(5));   // behind the leftovers 2 and 3
    EXPECT_THAT(Drained(0), ElementsAre("A:2"));
    EXPECT_THAT(Drained(0), IsEmpty());
    EXPECT_THAT(Drained(0), ElementsAre("A:3"));
    EXPECT_THAT(Drained(0), IsEmpty());
    EXPECT_THAT(Drained(0), ElementsAre("A:5"));
}

struct BudgetCase {
    const char* name;
    double maxTime;
    double costPerDelivery;   // real seconds each delivery takes
    int expectedInFirstDrain;   // of 5 queued
};

class EventBusBudget : public EventBus, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(EventBusBudget, IsCheckedAfterEachDelivery) {
    const BudgetCase& c = GetParam();
    CostsTime(Listen("A"), c.costPerDelivery);
    for (int i = 0; i < 5; ++i) EventManager::QueueEvent(Exp(i));
    EXPECT_EQ(Drained(c.maxTime).size(), static_cast<size_t>(c.expectedInFirstDrain));
    Drained(c.maxTime);   // the other, empty queue
    // Leftovers are in the first queue. Each drain measures from its own start, and at most four
    // deliveries of 1 second remain, well within 100.
    EXPECT_EQ(Drained(100).size(), static_cast<size_t>(5 - c.expectedInFirstDrain));
}

INSTANTIATE_TEST_SUITE_P(EventManager, EventBusBudget, ::testing::Values(
    BudgetCase{"zero_budget_delivers_one", 0, 0.25, 1},
    BudgetCase{"slow_listener_still_delivers_one", 0.1, 1.0, 1},
    BudgetCase{"stops_once_exceeded", 0.6, 0.25, 3},
    BudgetCase{"reaching_the_budget_exactly_continues", 0.5, 0.25, 3},
    BudgetCase{"no_time_passing_drains_all", 0, 0, 5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EventBus, ListenerErrorEndsTheDrainAndKeepsTheRestQueued) {
    Listen("B");
    Recorder& a = Listen("A");   // called before B
    a.m_action = [](const BaseEvent& e) {
        if (e.As<Event_PlayerExpAdded>()->expAmount == 1) throw std::runtime_error("listener failed");
    };
    for (int i = 1; i <= 3; ++i) EventManager::QueueEvent(Exp(i));
    // Event 1 leaves the queue before its delivery, so the exception loses it for B; 2 and 3
    // remain.
    EXPECT_THROW(EventManager::Process(1), std::runtime_error);
    EXPECT_THAT(m_journal, ElementsAre("A:1"));   // B never saw the failing event

    auto other = std::async(std::launch::async, [] { return EventManager::QueueEvent(Exp(4)); });
    ASSERT_EQ(other.wait_for(5s), std::future_status::ready) << "the lock is still held";
    // The failed drain had already switched queues, so 4 went into the other one and comes out
    // before 2 and 3.
    EXPECT_THAT(Drained(), ElementsAre("A:4", "B:4"));
    EXPECT_THAT(Drained(), ElementsAre("A:2", "B:2", "A:3", "B:3"));

    m_journal.clear();
    EXPECT_THROW(EventManager::ProcessEventNow(Event_PlayerExpAdded(1)), std::runtime_error);
    EXPECT_THAT(m_journal, ElementsAre("A:1"));
}

TEST_F(EventBus, SenderOnAnotherThreadWaitsUntilTheDrainEnds) {
    Recorder& a = Listen("A");
    // Declared outside the action because a future from std::async waits in its destructor.
    // Destroyed inside the action, under the bus's lock, it would wait for a sender that needs
    // that lock.
    std::future<bool> sender;
    // Starts as true so that the check below fails if the action never ran.
    bool senderDoneDuringDrain = true;
    a.m_action = [&](const BaseEvent& e) {
        if (e.As<Event_PlayerExpAdded>()->expAmount != 1) return;
        sender = std::async(std::launch::async, [] { return EventManager::QueueEvent(Exp(2)); });
        senderDoneDuringDrain = sender.wait_for(100ms) == std::future_status::ready;
    };
    EventManager::QueueEvent(Exp(1));
    EXPECT_THAT(Drained(), ElementsAre("A:1"));
    EXPECT_FALSE(senderDoneDuringDrain);
    // Waits for the sender to finish, so event 2 is queued before the next drain.
    EXPECT_TRUE(sender.get());
    EXPECT_THAT(Drained(), ElementsAre("A:2"));
}

TEST_F(EventBus, ListenerMayKeepAQueuedEvent) {
    Recorder& a = Listen("A");
    std::shared_ptr<const BaseEvent> kept;
    // Works because Exp uses make_shared; for a temporary passed to ProcessEventNow,
    // shared_from_this would throw std::bad_weak_ptr.
    a.m_action = [&](const BaseEvent& e) { kept = e.shared_from_this(); };
    EventManager::QueueEvent(Exp(7));
    Drained();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->As<Event_PlayerExpAdded>()->expAmount, 7);
}

TEST_F(EventBus, IdZeroIsRejectedInDebugBuilds) {
    // This style runs the death test in a freshly started process rather than going on from a
    // fork, which matters in a program that also starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Recorder a("A", m_journal);
    // With asserts compiled out the macro just runs the call, and no death is expected.
    EXPECT_DEBUG_DEATH(EventManager::AddListener(&a, 0), "event id 0");
}

}  // namespace
}  // namespace game

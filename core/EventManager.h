#pragma once
// The process-wide queued event bus. Senders either queue an event for the next drain or have it delivered at
// once; receivers register per event id. The game drains the bus once per frame with a real-time budget.
//
// One reentrant lock guards the listener map and both queues and is held for a whole drain, so a listener may
// call any operation from inside OnEvent, and a sender on another thread waits until the drain ends.
// A listener that throws ends the current delivery: the lock is released, the exception reaches the caller, and
// the undelivered rest of the queue stays queued.

#include "core/BaseEvent.h"
#include "core/IEventListener.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game {

class EventManager {
public:
    using Clock = std::function<double()>;   // seconds, real time

    EventManager() = delete;

    // Appends the listener to the id's list (creating the list); a listener added twice is called twice.
    static void AddListener(IEventListener* listener, uint32_t eventId);
    // Removes the last occurrence of the listener from the id's list, if any. Throws std::out_of_range when no
    // listener was ever registered for the id.
    static void RemoveListener(IEventListener* listener, uint32_t eventId);
    // Queues the event for a later Process if its id has a list (even an empty one); otherwise drops it.
    static bool QueueEvent(std::shared_ptr<BaseEvent> event);
    // Delivers the event now if its id has a list; nothing is queued.
    static bool ProcessEventNow(const BaseEvent& event);
    // Drains one of the two queues until it is empty or, after a delivery, more than maxTime seconds of real
    // time have passed since the call began. Events queued meanwhile wait for a later call.
    static void Process(double maxTime);

    // The real-time source of the budget; an empty clock restores the default (the engine's real time when an
    // engine runs, else a steady clock).
    static void SetClock(Clock clock);
    // Listener calls made so far (a run's summary reports it).
    static uint64_t DeliveredCount();

private:
    struct State;
    static State& GetState();
    static double Now(const State& state);
};

}  // namespace game

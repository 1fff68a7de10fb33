#include "core/EventManager.h"

#include "core/Realtime.h"
#include "engine/scene/ProcessState.h"

#include <atomic>
#include <cassert>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace game {

struct EventManager::State {
    // First in, first out, in storage kept from one frame to the next: queueing and draining take nothing from the
    // heap once the queue has held its busiest frame.
    class EventQueue {
    public:
        bool Empty() const { return m_head == m_items.size(); }
        void Push(std::shared_ptr<BaseEvent> event) {
            // Delivered events at the front make room before the storage would grow.
            if (m_head > 0 && m_items.size() == m_items.capacity()) {
                m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
                m_head = 0;
            }
            m_items.push_back(std::move(event));
        }
        std::shared_ptr<BaseEvent> Pop() {
            std::shared_ptr<BaseEvent> event = std::move(m_items[m_head++]);
            if (Empty()) Clear();
            return event;
        }
        void Clear() {
            m_items.clear();
            m_head = 0;
        }

    private:
        std::vector<std::shared_ptr<BaseEvent>> m_items;
        std::size_t m_head = 0;   // the next to deliver
    };

    // Node-based map: a list stays where it is while ids are added during a delivery that walks it.
    std::unordered_map<uint32_t, std::vector<IEventListener*>> m_listenerMap;
    EventQueue m_eventQueues[2];
    // Written before the lock is taken in Process, and read under it by senders on any thread.
    std::atomic<int> m_activeQueueIndex{0};
    std::recursive_mutex m_lockObj;
    Clock m_clock;
    uint64_t m_deliveries = 0;   // listener calls since start-up

    State() {
        engine::ProcessState::AddReset([] {
            State& s = GetState();
            std::lock_guard lock(s.m_lockObj);
            s.m_listenerMap.clear();
            s.m_eventQueues[0].Clear();
            s.m_eventQueues[1].Clear();
            s.m_activeQueueIndex = 0;
            s.m_clock = nullptr;
            s.m_deliveries = 0;
        });
    }
};

EventManager::State& EventManager::GetState() {
    static State state;
    return state;
}

double EventManager::Now(const State& state) { return state.m_clock ? state.m_clock() : RealtimeSinceStartup(); }

namespace {
// The listener registered last is called first. The size is checked again before each call, so a listener may
// remove itself (or others) during its call; listeners added during the delivery are not called for it.
void Deliver(const std::vector<IEventListener*>& listeners, const BaseEvent& event, uint64_t& deliveries) {
    for (size_t i = listeners.size(); i-- > 0;) {
        if (i >= listeners.size()) continue;
        ++deliveries;
        listeners[i]->OnEvent(event);
    }
}
}  // namespace

void EventManager::AddListener(IEventListener* listener, uint32_t eventId) {
    assert(eventId != 0 && "event id 0 is not valid");
    assert(listener);
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    s.m_listenerMap[eventId].push_back(listener);
}

void EventManager::RemoveListener(IEventListener* listener, uint32_t eventId) {
    assert(eventId != 0 && "event id 0 is not valid");
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    auto found = s.m_listenerMap.find(eventId);
    if (found == s.m_listenerMap.end()) {
        throw std::out_of_range(
            fmt::format("EventManager::RemoveListener: no listener was ever registered for event 0x{:08X}", eventId));
    }
    auto& listeners = found->second;
    for (size_t i = listeners.size(); i-- > 0;) {
        if (listeners[i] == listener) {
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool EventManager::QueueEvent(std::shared_ptr<BaseEvent> event) {
    assert(event && event->id != 0 && "event id 0 is not valid");
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    if (!s.m_listenerMap.contains(event->id)) return false;
    s.m_eventQueues[s.m_activeQueueIndex.load(std::memory_order_relaxed)].Push(std::move(event));
    return true;
}

bool EventManager::ProcessEventNow(const BaseEvent& event) {
    assert(event.id != 0 && "event id 0 is not valid");
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    auto found = s.m_listenerMap.find(event.id);
    if (found == s.m_listenerMap.end()) return false;
    Deliver(found->second, event, s.m_deliveries);
    return true;
}

void EventManager::Process(double maxTime) {
    State& s = GetState();
    const double start = Now(s);
    const int index = s.m_activeQueueIndex.load(std::memory_order_relaxed);
    // From here on new events, including those queued by the listeners below, go to the other queue.
    s.m_activeQueueIndex.store(index == 0 ? 1 : 0, std::memory_order_relaxed);

    std::lock_guard lock(s.m_lockObj);
    auto& queue = s.m_eventQueues[index];
    while (!queue.Empty()) {
        const std::shared_ptr<BaseEvent> event = queue.Pop();
        auto found = s.m_listenerMap.find(event->id);
        if (found == s.m_listenerMap.end()) continue;
        Deliver(found->second, *event, s.m_deliveries);
        // Checked only after a delivery, so every call delivers at least one waiting event.
        if (Now(s) - start > maxTime) break;
    }
}

void EventManager::SetClock(Clock clock) {
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    s.m_clock = std::move(clock);
}

}  // namespace game

namespace game {
uint64_t EventManager::DeliveredCount() {
    State& s = GetState();
    std::lock_guard lock(s.m_lockObj);
    return s.m_deliveries;
}
}  // namespace game

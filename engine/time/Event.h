#pragma once
// Multicast callbacks. Subscribe() returns a Subscription that unsubscribes when it is destroyed, so a component
// keeps its subscriptions as fields and stops listening when it dies. Callbacks may subscribe or unsubscribe
// (themselves or others) while the event is being raised: removed callbacks are skipped, added ones wait for the
// next raise. The event may die before its subscriptions; they then do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, void (*remove)(void*, uint64_t), uint64_t id)
        : m_state(std::move(state)), m_remove(remove), m_id(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_state = std::move(other.m_state);
            m_remove = other.m_remove;
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto state = m_state.lock(); state && m_id) m_remove(state.get(), m_id);
        m_state.reset();
        m_id = 0;
    }
    bool IsActive() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<void> m_state;
    void (*m_remove)(void*, uint64_t) = nullptr;
    uint64_t m_id = 0;
};

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        const uint64_t id = ++m_state->nextId;
        m_state->slots.push_back({id, std::move(callback)});
        return Subscription(m_state, &Event::Remove, id);
    }

    void operator()(Args... args) const {
        State& state = *m_state;
        auto keepAlive = m_state;   // a callback may destroy the owner of this event
        ++state.raising;
        const size_t count = state.slots.size();
        for (size_t i = 0; i < count && i < state.slots.size(); ++i) {
            if (state.slots[i].id != 0) state.slots[i].callback(args...);
        }
        if (--state.raising == 0 && state.dirty) state.Compact();
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (const Slot& slot : m_state->slots) n += slot.id != 0;
        return n;
    }
    void Clear() {
        for (Slot& slot : m_state->slots) slot.id = 0;
        m_state->dirty = true;
        if (m_state->raising == 0) m_state->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Callback callback;
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int raising = 0;
        bool dirty = false;
        void Compact() {
            std::erase_if(slots, [](const Slot& slot) { return slot.id == 0; });
            dirty = false;
        }
    };

    static void Remove(void* raw, uint64_t id) {
        State& state = *static_cast<State*>(raw);
        for (Slot& slot : state.slots) {
            if (slot.id != id) continue;
            slot.id = 0;
            if (state.raising > 0) {
                state.dirty = true;   // callbacks are still being walked: compact after the raise
            } else {
                state.Compact();
            }
            return;
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine

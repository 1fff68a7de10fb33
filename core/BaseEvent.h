#pragma once
// Base of every event the bus carries. Each concrete class declares `static constexpr uint32_t ID` and passes it
// to this constructor; a listener tests `id` and reads the payload through As<T>().
//
// Queued events are shared: the bus holds one until it is delivered or dropped, and a listener that wants the
// event afterwards keeps shared_from_this() (for events made with MakeEvent or make_shared, as every queued one
// is).

#include <cstdint>
#include <memory>

namespace game {

class BaseEvent : public std::enable_shared_from_this<BaseEvent> {
public:
    virtual ~BaseEvent() = default;

    // The payload of a concrete event class, or null when this event has another id.
    template <class T> const T* As() const { return id == T::ID ? static_cast<const T*>(this) : nullptr; }

    const uint32_t id;   // 0 is never a valid event id

protected:
    explicit BaseEvent(uint32_t eventId) : id(eventId) {}
};

}  // namespace game

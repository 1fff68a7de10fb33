/*
 * Forwards a component's enabling and routine calls to its object's world, and hands out the
 * numbers behind cached cast answers.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

// Relaxed order is enough: callers need only distinct numbers, 0, 1, 2 and so on, and publish no
// other data through them.
uint32_t detail::NextCastKey() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

World& Component::GetWorld() const { return m_gameObject->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    GetWorld().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { GetWorld().StopRoutine(handle); }

void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

}  // namespace engine

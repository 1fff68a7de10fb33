#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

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

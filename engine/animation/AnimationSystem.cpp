/*
 * Hands the frame's deltas to the registered animators, each taking the scaled or unscaled one by
 * its own flag.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace engine {

void AnimationSystem::LateFrame() {
    const Time& time = Time::Current();
    Evaluate(time.DeltaTime(), time.UnscaledDeltaTime());
}

void AnimationSystem::Evaluate(float deltaTime, float unscaledDeltaTime) {
    for (Animator* animator : m_animators) animator->Evaluate(animator->m_unscaledTime ? unscaledDeltaTime : deltaTime);
}

void AnimationSystem::Add(Animator& animator) {
    animator.m_systemIndex = static_cast<uint32_t>(m_animators.size());
    m_animators.push_back(&animator);
}

// Moves the last animator into the freed slot, which needs its stored index updated. Removal takes
// constant time but changes the evaluation order.
void AnimationSystem::Remove(Animator& animator) {
    const uint32_t index = animator.m_systemIndex;
    Animator* last = m_animators.back();
    m_animators[index] = last;
    last->m_systemIndex = index;
    m_animators.pop_back();
}

}  // namespace engine

/*
 * Flies an element from a start point to a target by recomputing its whole position each frame
 * from the elapsed time, not by adding steps. Create fixes the start, the side of the swing and
 * the timer; Update then blends from the start to the target's current place and adds the swing
 * and scale. m_timer doubles as the state: below zero the component is idle. All moves go through
 * MoveTo, which keeps m_position in step with the element.
 */
#include "ui/framework/UIMoveToTarget.h"

#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void UIMoveToTarget::Describe(engine::Fields<UIMoveToTarget>& f) {
    f("m_duration", &UIMoveToTarget::m_duration)("m_curveHorizontal", &UIMoveToTarget::m_curveHorizontal)(
        "m_curveHorizontalScale", &UIMoveToTarget::m_curveHorizontalScale)(
        "m_curveInterpolate", &UIMoveToTarget::m_curveInterpolate)(
        "m_curveImageScale", &UIMoveToTarget::m_curveImageScale)(
        "m_imgScaleMultiplier", &UIMoveToTarget::m_imgScaleMultiplier)("m_randomSign", &UIMoveToTarget::m_randomSign)(
        "m_destroyIfReachedTarget", &UIMoveToTarget::m_destroyIfReachedTarget)(
        "m_spawnDeviation", &UIMoveToTarget::m_spawnDeviation);
}

void UIMoveToTarget::Awake() {
    m_rect = &engine::RectTransform::Require(GetGameObject());
    m_position = m_rect->ScreenPosition();
}

void UIMoveToTarget::PlaceAt(engine::Vector2 screen) { MoveTo(screen); }

void UIMoveToTarget::Create(engine::Transform* target) {
    // With no target, HasReachedTarget is true at once.
    m_target = target ? &target->GetGameObject() : nullptr;
    engine::Random& random = engine::Random::Shared();
    const engine::Vector2 offset {random.Range(-m_spawnDeviation.x, m_spawnDeviation.x),
                                  random.Range(-m_spawnDeviation.y, m_spawnDeviation.y)};
    // The offset is added to the current place, so a second Create without PlaceAt starts from
    // wherever the element was left.
    m_startPosition = m_position + offset;
    MoveTo(m_startPosition);
    SetScale(m_curveImageScale.Evaluate(0.f) * m_imgScaleMultiplier);
    m_timer = 0.f;
    if (m_randomSign) m_sign = random.Range(0, 2) == 0 ? -1.f : 1.f;
}

engine::Vector2 UIMoveToTarget::TargetPosition() const {
    const engine::GameObject* target = m_target.Get();
    const engine::RectTransform* rect = target ? engine::RectTransform::Of(*target) : nullptr;
    return rect ? rect->ScreenPosition() : m_position;
}

bool UIMoveToTarget::HasReachedTarget() const {
    const engine::GameObject* target = m_target.Get();
    if (!target || !engine::RectTransform::Of(*target)) return true;
    const engine::Vector2 toTarget = TargetPosition() - m_position;
    // Compares squared lengths: 0.0001 means closer than 0.01 pixel.
    return glm::dot(toTarget, toTarget) < 0.0001f;
}

void UIMoveToTarget::Update() {
    if (!HasStarted()) return;
    // Tested before moving, so the element is shown on its target for a frame before it is
    // destroyed.
    if (m_destroyIfReachedTarget && HasReachedTarget()) {
        GetWorld().Destroy(GetGameObject());
        // Makes HasStarted false, so a further Update before the object is gone does nothing.
        m_timer = -1.f;
        return;
    }
    m_timer += engine::Time::Current().UnscaledDeltaTime();
    // A duration of zero or less goes straight to the end and avoids the division.
    const float t = m_duration > 0.f ? std::clamp(m_timer / m_duration, 0.f, 1.f) : 1.f;
    const float progress = std::clamp(m_curveInterpolate.Evaluate(t), 0.f, 1.f);
    // The target is read anew each frame, so a moving one is followed.
    engine::Vector2 position = m_startPosition + (TargetPosition() - m_startPosition) * progress;
    // The swing curve has to end at 0, or the element stops beside its target and never counts as
    // arrived.
    position.x += m_curveHorizontal.Evaluate(t) * m_curveHorizontalScale * m_sign;
    MoveTo(position);
    SetScale(m_curveImageScale.Evaluate(t) * m_imgScaleMultiplier);
}

void UIMoveToTarget::MoveTo(engine::Vector2 screen) {
    m_position = screen;
    if (engine::RectTransform* rect = m_rect.Get()) rect->MoveToScreenPoint(screen);
}

void UIMoveToTarget::SetScale(float scale) { GetTransform().SetLocalScale({scale, scale, scale}); }

}  // namespace game

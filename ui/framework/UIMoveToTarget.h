#pragma once
// Moves a screen element to a target element along curves (loot icons flying to their counter): the progress
// toward the target follows one curve, a sideways swing another, the scale a third, all on unscaled time so the
// flight goes on while the game is paused. Positions are screen pixels (origin top left, y down).

#include "engine/content/FieldsFwd.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class UIMoveToTarget final : public engine::Component {
public:
    static void Describe(engine::Fields<UIMoveToTarget>& f);
    float m_duration = 1.f;                        // seconds of unscaled time to the target
    engine::AnimationCurve m_curveHorizontal;      // progress → sideways swing, times m_curveHorizontalScale
    float m_curveHorizontalScale = 300.f;          // pixels
    engine::AnimationCurve m_curveInterpolate = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    engine::AnimationCurve m_curveImageScale = engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
    float m_imgScaleMultiplier = 1.f;
    bool m_randomSign = true;                      // swing to either side with equal chance
    bool m_destroyIfReachedTarget = true;
    engine::Vector2 m_spawnDeviation {0.f, 0.f};   // pixels of random offset from the spawn point, per axis

    // Puts the element at a screen point before the flight starts.
    void PlaceAt(engine::Vector2 screen);
    // Starts the flight from the current place (plus the random spawn offset) to the target.
    void Create(engine::Transform* target);
    // True once the element sits on its target, or when the target is gone.
    bool HasReachedTarget() const;
    bool HasStarted() const { return m_timer >= 0.f; }
    engine::Vector2 ScreenPosition() const { return m_position; }

    void Awake() override;
    void Update() override;

private:
    engine::Vector2 TargetPosition() const;
    void MoveTo(engine::Vector2 screen);
    void SetScale(float scale);

    engine::Ref<engine::RectTransform> m_rect;
    engine::Ref<engine::GameObject> m_target;
    engine::Vector2 m_startPosition {0.f, 0.f};
    engine::Vector2 m_position {0.f, 0.f};
    float m_timer = -1.f;   // -1: not started
    float m_sign = 1.f;
};

}  // namespace game

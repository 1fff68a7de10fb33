/*
 * Turns the configured steps into one tween sequence and plays it on enable or on request. Awake
 * records the element's pose and prepares the sequence paused, so the pose is known before
 * OnEnable can start a play. Each new play puts the pose back and reuses the prepared sequence, or
 * builds another once the kill callback has cleared m_sequence.
 */
#include "ui/framework/UIElementTweener.h"

#include "engine/content/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UITweenStep::Describe(engine::Fields<UITweenStep>& f) {
    f("type", &UITweenStep::type)("duration", &UITweenStep::duration)("endValue1D", &UITweenStep::endValue1D)(
        "endValue2D", &UITweenStep::endValue2D);
}

void UIElementTweener::Describe(engine::Fields<UIElementTweener>& f) {
    f("m_autoPlay", &UIElementTweener::m_autoPlay)("m_resetPosition", &UIElementTweener::m_resetPosition)(
        "m_animationSpeed", &UIElementTweener::m_animationSpeed)("m_steps", &UIElementTweener::m_steps);
}

// The position is kept as the anchored one: the canvas lays the transform out anew each frame, so a world
// position recorded before the first layout would not be where the element is drawn.
void UIElementTweener::Awake() {
    m_startPosition = engine::RectTransform::Require(GetGameObject()).AnchoredPosition();
    m_startScale = GetTransform().LocalScale();
    BuildSequence();
}

void UIElementTweener::BuildSequence() {
    m_sequence = engine::Tweens::NewSequence();
    // A speed of 0 or less counts as 1, which keeps the division below valid; at speed 2 a step of
    // 0.2 s takes 0.1 s.
    const float speed = m_animationSpeed > 0.f ? m_animationSpeed : 1.f;
    engine::RectTransform& rect = engine::RectTransform::Require(GetGameObject());
    engine::Transform& transform = GetTransform();
    for (const UITweenStep& step : m_steps) {
        const float duration = step.duration / speed;
        switch (step.type) {
            case UITweenStepType::Delay:
                if (duration > 0.f) m_sequence.AppendInterval(duration);
                break;
            case UITweenStepType::Scale: m_sequence.Append(engine::Tweens::Scale(transform, step.endValue1D, duration)); break;
            case UITweenStepType::ScaleNonUniform:
                // The depth scale stays: the canvas ignores it, and a flat one would make the matrix singular.
                m_sequence.Append(engine::Tweens::Scale(
                    transform, engine::Vector3(step.endValue2D.x, step.endValue2D.y, m_startScale.z), duration));
                break;
            case UITweenStepType::MoveAnchorPos:
                m_sequence.Append(engine::Tweens::AnchorMove(rect, step.endValue2D, duration));
                break;
        }
    }
    // The callback holds a Ref and not a bare this, because the sequence may be killed when the
    // component is already gone; nothing is written then.
    engine::Ref<UIElementTweener> self = this;
    m_sequence.SetUpdate(engine::TweenTime::Unscaled).SetLink(GetGameObject()).OnKill([self] {
        if (UIElementTweener* tweener = self.Get()) tweener->m_sequence = {};
    });
    // Building must not start the animation by itself: with m_autoPlay off, it waits for a call of
    // PlayAnimation.
    m_sequence.Pause();
}

void UIElementTweener::OnEnable() {
    if (m_autoPlay) PlayAnimation();
}

void UIElementTweener::PlayAnimation() {
    if (m_sequence.IsPlaying()) return;
    if (m_resetPosition) engine::RectTransform::Require(GetGameObject()).SetAnchoredPosition(m_startPosition);
    GetTransform().SetLocalScale(m_startScale);
    // A sequence that has run to its end is no longer active, so a replay needs a new one.
    if (!m_sequence.IsActive()) BuildSequence();
    m_sequence.Play();
}

void UIElementTweener::OnDestroy() { m_sequence.Kill(); }

}  // namespace game

/*
 * Moves, scales and tints an interface element through the steps of one animation at a time.
 * Restart records the resting pose on its first run and resets playback; PlayAnimation or the
 * enable hook then shows the first pose, and Update advances the timer and blends from the step's
 * start pose to its end pose. The end of one step becomes the start of the next, and the last one
 * triggers the final action. Positions and colours are computed from the recorded resting values,
 * so replays do not add up.
 */
#include "ui/framework/UIWindowAnimator.h"

#include "engine/content/Fields.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIWindowAnimator::Describe(engine::Fields<UIWindowAnimator>& f) {
    f("m_animationData", &UIWindowAnimator::m_animationData)("m_autoStart", &UIWindowAnimator::m_autoStart)(
        "m_autoStartAnimationIndex", &UIWindowAnimator::m_autoStartAnimationIndex)(
        "m_autoSetGraphics", &UIWindowAnimator::m_autoSetGraphics)("m_graphics", &UIWindowAnimator::m_graphics)(
        "m_colorAlphaOnly", &UIWindowAnimator::m_colorAlphaOnly)("m_updatePosition", &UIWindowAnimator::m_updatePosition)(
        "m_updateScale", &UIWindowAnimator::m_updateScale);
}

// Runs once, guarded by m_initialized: a second run in mid-animation would record a moved, faded
// pose as the resting one. Graphics added below the element afterwards are therefore not tinted.
void UIWindowAnimator::Initialize(engine::RectTransform& rect) {
    m_initialized = true;
    m_initialPosition = rect.AnchoredPosition();
    m_initialScale = GetTransform().LocalScale();
    if (m_autoSetGraphics) {
        std::vector<engine::Graphic*> found;
        GetGameObject().GetComponentsInChildren(found, true);
        m_graphics.clear();
        for (engine::Graphic* graphic : found) {
            if (!graphic->GetComponent<engine::RectMask>()) m_graphics.emplace_back(graphic);
        }
    }
    m_originalColors.clear();
    m_originalColors.reserve(m_graphics.size());
    for (const auto& graphic : m_graphics) {
        // An empty reference still gets an entry, so that colour i keeps belonging to graphic i.
        m_originalColors.push_back(graphic ? graphic->GetColor() : engine::Color::White());
    }
}

void UIWindowAnimator::Restart() {
    engine::RectTransform& rect = engine::RectTransform::Require(GetGameObject());
    m_rectTransform = &rect;
    m_stepIndex = 0;
    m_timer = 0.f;
    m_finalAction = FinalAction::None;
    if (!m_initialized) Initialize(rect);
    // Must follow Initialize, which sets these resting values on the first run.
    m_stepStartPosition = m_initialPosition;
    m_stepStartScale = m_initialScale;
    m_animationIndex = m_autoStart ? m_autoStartAnimationIndex : -1;
}

void UIWindowAnimator::PlayAnimation(int animationIndex, FinalAction finalAction) {
    Restart();
    // Set after Restart, which clears the final action and picks the index by m_autoStart.
    m_finalAction = finalAction;
    m_animationIndex = animationIndex;
    m_playedSinceEnable = true;
    // Shows the first pose now, so an element opened late in a frame is not drawn once in its resting pose.
    if (IsPlayingAnimation()) ApplyPose(GetCurrentAnimation()->m_steps[0], 0.f);
}

void UIWindowAnimator::SetInitialPosition(engine::Vector2 screenPosition) {
    engine::RectTransform& rect = engine::RectTransform::Require(GetGameObject());
    // Setting m_initialized now keeps a later Restart from recording the pose again.
    if (!m_initialized) Initialize(rect);
    rect.MoveToScreenPoint(screenPosition);
    m_initialPosition = rect.AnchoredPosition();
    // A step already under way now blends from the new origin to its offset from that origin.
    m_stepStartPosition = m_initialPosition;
}

const UIWindowAnimation* UIWindowAnimator::GetCurrentAnimation() const {
    if (!m_animationData || m_animationIndex < 0) return nullptr;
    const auto& animations = m_animationData->m_animations;
    return m_animationIndex < static_cast<int>(animations.size()) ? &animations[m_animationIndex] : nullptr;
}

// An animation without steps does not count as playing, which is what makes indexing m_steps valid
// in the callers.
bool UIWindowAnimator::IsPlayingAnimation() const {
    const UIWindowAnimation* animation = GetCurrentAnimation();
    return animation && m_stepIndex < static_cast<int>(animation->m_steps.size());
}

void UIWindowAnimator::OnEnable() {
    if (m_playedSinceEnable) return;
    Restart();
    // With m_autoStart off the index is -1 here, so the element keeps the pose it has.
    if (IsPlayingAnimation()) ApplyPose(GetCurrentAnimation()->m_steps[0], 0.f);
}

// The pose is applied when an animation is (re)started rather than in an extra step at Start, which would add
// the first frame's time twice.
void UIWindowAnimator::Update() { Advance(GetWorld().GetTime().UnscaledDeltaTime()); }

void UIWindowAnimator::OnDisable() {
    m_finalAction = FinalAction::None;
    m_playedSinceEnable = false;
}

void UIWindowAnimator::Advance(float unscaledDelta) {
    if (!IsPlayingAnimation()) return;
    const std::vector<UIWindowAnimationStep>& steps = GetCurrentAnimation()->m_steps;
    const UIWindowAnimationStep& step = steps[m_stepIndex];
    m_timer += unscaledDelta;
    // A zero duration counts as finished at once, which also avoids dividing by zero.
    const float t = step.duration > 0.f ? engine::Clamp01(m_timer / step.duration) : 1.f;
    ApplyPose(step, t);
    if (t < 1.f) return;
    // Time beyond the step's end is dropped: at 0.1 s a frame, a 0.25 s step ends on the third
    // frame and the next starts from 0, not 0.05.
    m_timer = 0.f;
    m_stepStartPosition = m_initialPosition + step.endPosition;
    m_stepStartScale = {step.endScale.x, step.endScale.y, m_initialScale.z};
    if (++m_stepIndex < static_cast<int>(steps.size())) return;
    // Cleared before the final action, because Loop selects an animation again through Restart;
    // clearing it afterwards would stop the loop.
    m_animationIndex = -1;
    RunFinalAction();
}

void UIWindowAnimator::ApplyPose(const UIWindowAnimationStep& step, float t) {
    if (m_updatePosition) {
        if (engine::RectTransform* rect = m_rectTransform.Get()) {
            const engine::Vector2 target = m_initialPosition + step.endPosition;
            // From 10 to 20 at t 0.5 gives 15; t 0 gives the start position exactly.
            rect->SetAnchoredPosition(m_stepStartPosition + (target - m_stepStartPosition) * t);
        }
    }
    if (m_updateScale) {
        // The depth scale stays as it was: the canvas ignores it, and a flat one would make the matrix singular.
        const engine::Vector3 target {step.endScale.x, step.endScale.y, m_initialScale.z};
        GetTransform().SetLocalScale(m_stepStartScale + (target - m_stepStartScale) * t);
    }
    const engine::Color tint = step.colorGradient.Evaluate(t);
    // m_graphics is public and can change size after the colours were recorded, so both sizes
    // bound the loop.
    for (size_t i = 0; i < m_graphics.size() && i < m_originalColors.size(); ++i) {
        engine::Graphic* graphic = m_graphics[i].Get();
        if (!graphic) continue;
        if (m_colorAlphaOnly) {
            graphic->SetAlpha(tint.a * m_originalColors[i].a);
        } else {
            graphic->SetColor(m_originalColors[i] * tint);
        }
    }
}

void UIWindowAnimator::RunFinalAction() {
    switch (m_finalAction) {
        case FinalAction::DisableSelf: GetGameObject().SetActive(false); break;
        case FinalAction::DestroySelf: GetWorld().Destroy(GetGameObject()); break;
        case FinalAction::Loop:
            // Replays the auto-start animation and keeps looping it.
            Restart();
            // Restart has just reset this to None; without setting it again the animation would
            // replay once and stop. With m_autoStart off, Restart selects nothing and the loop
            // ends here.
            m_finalAction = FinalAction::Loop;
            break;
        case FinalAction::None: break;
    }
}

std::string UIWindowAnimator::TemplateProblem(const engine::Template&, int) const {
    if (!m_animationData) return "m_animationData is not set";
    const int count = static_cast<int>(m_animationData->m_animations.size());
    // The index matters only with m_autoStart on; with two animations 0 and 1 pass. An empty
    // result means no problem.
    if (m_autoStart && (m_autoStartAnimationIndex < 0 || m_autoStartAnimationIndex >= count)) {
        return "m_autoStartAnimationIndex " + std::to_string(m_autoStartAnimationIndex) + " is not an animation of \"" +
               m_animationData.Name() + "\"";
    }
    return {};
}

}  // namespace game

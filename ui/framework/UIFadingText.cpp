/*
 * Plays a list of move and fade steps on a world-space label. Create restarts the state from the
 * object's current position and shows the text, or hides it for the delay. LateUpdate then counts
 * the delay down, advances the current step and hands the reached pose to the next one.
 * m_stepIndex tells whether anything is left to play: once it equals the number of steps,
 * LateUpdate does nothing.
 */
#include "ui/framework/UIFadingText.h"

#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace game {

void FadingTextStep::Describe(engine::Fields<FadingTextStep>& f) {
    f("duration", &FadingTextStep::duration)("endPosition", &FadingTextStep::endPosition)(
        "endAlpha", &FadingTextStep::endAlpha)("useCurves", &FadingTextStep::useCurves)(
        "m_alphaCurve", &FadingTextStep::m_alphaCurve)("interpolationCurveX", &FadingTextStep::interpolationCurveX)(
        "interpolationCurveY", &FadingTextStep::interpolationCurveY)(
        "interpolationCurveZ", &FadingTextStep::interpolationCurveZ);
}

void UIFadingText::Describe(engine::Fields<UIFadingText>& f) {
    f("m_textWorldSpace", &UIFadingText::m_textWorldSpace)("m_fadeRenderers", &UIFadingText::m_fadeRenderers)(
        "m_steps", &UIFadingText::m_steps);
}

void UIFadingText::Awake() {
    if (!m_textWorldSpace) m_textWorldSpace = GetComponent<engine::TextRenderer>();
    m_stepIndex = static_cast<int>(m_steps.size());   // idle until Create
}

void UIFadingText::Create(std::string_view text, float delay, bool autoDestroy, ObjectHandle objectHandle) {
    m_startPosition = m_stepStartPosition = GetTransform().Position();
    m_timer = 0.f;
    m_stepIndex = 0;
    engine::TextRenderer* label = m_textWorldSpace.Get();
    m_stepStartAlpha = label ? label->m_color.a : 1.f;
    if (label) label->m_text.assign(text.data(), text.size());
    m_delay = delay;
    m_autoDestroy = autoDestroy;
    m_objectHandle = std::move(objectHandle);
    SetVisible(m_delay <= 0.f);
}

// Switches the renderers and not the object, which stays active so that LateUpdate can count the
// delay down.
void UIFadingText::SetVisible(bool visible) {
    if (engine::TextRenderer* label = m_textWorldSpace.Get()) label->SetEnabled(visible);
    for (const auto& renderer : m_fadeRenderers) {
        if (engine::MeshRenderer* mesh = renderer.Get()) mesh->SetEnabled(visible);
    }
}

void UIFadingText::SetAlpha(float alpha) {
    if (engine::TextRenderer* label = m_textWorldSpace.Get()) label->m_color.a = alpha;
    for (const auto& renderer : m_fadeRenderers) {
        if (engine::MeshRenderer* mesh = renderer.Get()) mesh->MaterialInstance().color.a = alpha;
    }
}

void UIFadingText::LateUpdate() {
    if (Done()) return;
    const float delta = GetWorld().GetTime().DeltaTime();
    if (m_delay > 0.f) {
        m_delay -= delta;
        if (m_delay > 0.f) return;
        SetVisible(true);   // the first step starts now, from its beginning
        return;
    }
    const FadingTextStep& step = m_steps[m_stepIndex];
    m_timer += delta;
    // A step without duration counts as complete at once, which avoids dividing by zero.
    const float t = step.duration > 0.f ? engine::Clamp01(m_timer / step.duration) : 1.f;
    // Offsets count from the start position, not from the previous step: from (0, 2, 0), the
    // offsets (0, 1, 0) and (1, 1, 0) lead to (0, 3, 0) and then (1, 3, 0), so the second step
    // moves sideways only.
    const engine::Vector3 end = m_startPosition + step.endPosition;
    engine::Vector3 position;
    float alpha;
    if (step.useCurves) {
        // Clamped per axis, so a curve value of 2 gives the full way and no more; the alpha
        // curve's value is used unclamped.
        const engine::Vector3 along {engine::Clamp01(step.interpolationCurveX.Evaluate(t)),
                                     engine::Clamp01(step.interpolationCurveY.Evaluate(t)),
                                     engine::Clamp01(step.interpolationCurveZ.Evaluate(t))};
        position = m_stepStartPosition + (end - m_stepStartPosition) * along;
        alpha = step.m_alphaCurve.Evaluate(t);
    } else {
        position = m_stepStartPosition + (end - m_stepStartPosition) * t;
        alpha = engine::LerpUnclamped(m_stepStartAlpha, step.endAlpha, t);
    }
    GetTransform().SetPosition(position);
    SetAlpha(alpha);
    if (m_timer < step.duration) return;
    // Time beyond the step's end is dropped, so the next step begins at progress 0. It sets out
    // from the pose reached, which with curves need not be the step's end position.
    m_timer = 0.f;
    m_stepStartPosition = position;
    m_stepStartAlpha = alpha;
    if (++m_stepIndex < static_cast<int>(m_steps.size()) || !m_autoDestroy) return;
    // A pooled object must go back through its handle; destroying it would take it away from the
    // pool.
    if (m_objectHandle.IsValid()) {
        m_objectHandle.Free();
    } else {
        GetWorld().Destroy(GetGameObject());
    }
}

}  // namespace game

/*
 * Maps the animation asset's fields to their JSON names, validates the decoded values and adds up
 * step durations. Link walks the animations and their steps and fails on too many of either or on
 * a duration out of range. GetDuration checks only its index and sums what the steps hold.
 */
#include "ui/framework/UIWindowAnimationData.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

namespace game {
namespace {
// Both counts are inclusive: 16 animations or 64 steps pass, 17 or 65 fail.
constexpr size_t kMaxAnimations = 16;
constexpr size_t kMaxSteps = 64;
constexpr float kMaxStepDuration = 600.f;
}  // namespace

void UIWindowAnimationStep::Describe(engine::Fields<UIWindowAnimationStep>& f) {
    f("duration", &UIWindowAnimationStep::duration)("endPosition", &UIWindowAnimationStep::endPosition)(
        "endScale", &UIWindowAnimationStep::endScale)("colorGradient", &UIWindowAnimationStep::colorGradient);
}

void UIWindowAnimation::Describe(engine::Fields<UIWindowAnimation>& f) { f("m_steps", &UIWindowAnimation::m_steps); }

void UIWindowAnimationData::Describe(engine::Fields<UIWindowAnimationData>& f) {
    f("m_animations", &UIWindowAnimationData::m_animations);
}

float UIWindowAnimationData::GetDuration(int animIndex) const {
    // The animator's -1 for nothing playing ends here and gives 0.
    if (animIndex < 0 || animIndex >= static_cast<int>(m_animations.size())) return 0.f;
    float sum = 0.f;
    for (const UIWindowAnimationStep& step : m_animations[animIndex].m_steps) sum += step.duration;
    return sum;
}

void UIWindowAnimationData::Link(engine::DecodeContext& context) {
    // Each Scope adds one part to the error path until its block ends, so a bad second step is
    // reported at m_animations/0/m_steps/1/duration.
    engine::DecodeContext::Scope animations(context, "m_animations");
    if (m_animations.size() > kMaxAnimations) context.Fail("expected at most " + std::to_string(kMaxAnimations) + " animations");
    for (size_t a = 0; a < m_animations.size(); ++a) {
        engine::DecodeContext::Scope animation(context, a);
        engine::DecodeContext::Scope steps(context, "m_steps");
        if (m_animations[a].m_steps.size() > kMaxSteps) context.Fail("expected at most " + std::to_string(kMaxSteps) + " steps");
        for (size_t s = 0; s < m_animations[a].m_steps.size(); ++s) {
            const float duration = m_animations[a].m_steps[s].duration;
            // Both ends of the range pass; a step of 0 seconds is valid and completes in a single
            // update.
            if (duration < 0.f || duration > kMaxStepDuration) {
                engine::DecodeContext::Scope step(context, s);
                engine::DecodeContext::Scope field(context, "duration");
                context.Fail("expected a duration of 0 to " + std::to_string(static_cast<int>(kMaxStepDuration)) + " seconds");
            }
        }
    }
}

}  // namespace game

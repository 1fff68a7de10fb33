/*
 * Moves an image's fill amount towards a target with a damped spring and tints the image for a
 * while when the target changes. Awake records the image's fill and colour as defaults, which
 * OnEnable restores. SetTargetValue only stores the target and starts the colour timer; Update
 * does the visible work and runs the flash in two timed phases, out to the flash colour and back.
 */
#include "ui/framework/UIFillImage.h"

#include "engine/content/Fields.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// A critically damped spring towards the target: fast at first, settling without overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((target - current > 0.f) == (result > target)) {   // passed the target: stop on it
        result = target;
        velocity = deltaTime > 0.f ? (result - target) / deltaTime : 0.f;
    }
    return result;
}

}  // namespace

void UIFillImage::Describe(engine::Fields<UIFillImage>& f) {
    f("m_smoothTime", &UIFillImage::m_smoothTime)("m_colorAnimDuration", &UIFillImage::m_colorAnimDuration)(
        "m_colorPositive", &UIFillImage::m_colorPositive)("m_colorNegative", &UIFillImage::m_colorNegative);
}

engine::Image* UIFillImage::GetImage() const { return m_image.Get(); }

void UIFillImage::Awake() {
    engine::Image* image = GetComponent<engine::Image>();
    m_image = image;
    if (!image) return;
    // The target starts at the image's own fill, so the bar rests until a different value is set.
    m_targetValue = m_fillAmountDefault = image->FillAmount();
    m_colorDefault = m_targetColor = image->GetColor();
}

void UIFillImage::OnEnable() {
    // A flash cut off by disabling must not go on over the restored colour. The target is kept, so
    // the bar glides to it again from the default fill.
    m_colorTimer.Stop();
    if (engine::Image* image = m_image.Get()) {
        image->SetColor(m_colorDefault);
        image->SetFillAmount(m_fillAmountDefault);
    }
}

void UIFillImage::SetTargetValue(float value) {
    if (value != m_targetValue) {
        // Compared with the previous target, not with the fill on screen: going from 0.5 to 0.2
        // and then to 0.3 flashes positive the second time, even if the bar is still sinking. An
        // equal value leaves a running flash alone.
        m_targetColor = value > m_targetValue ? m_colorPositive : m_colorNegative;
        m_colorTimer.Start(m_colorAnimDuration);
        m_backToDefaultColor = false;
    }
    m_targetValue = value;
}

void UIFillImage::Update() {
    engine::Image* image = m_image.Get();
    if (!image) return;
    const float delta = GetWorld().GetTime().UnscaledDeltaTime();
    image->SetFillAmount(SmoothDamp(image->FillAmount(), m_targetValue, m_velocity, m_smoothTime, delta));
    if (m_colorTimer.State() == TimerState::Disabled) return;
    m_colorTimer.Update(delta);
    // Blends from the colour already reached, not from the one at the start, so it closes in
    // faster than the progress suggests: after progress 0.1, 0.2 and 0.3, about half the
    // difference is left (0.9 * 0.8 * 0.7).
    image->SetColor(engine::Lerp(image->GetColor(), m_targetColor, m_colorTimer.Progress()));
    if (!m_colorTimer.Elapsed()) return;
    // The flag tells which phase has just ended; after the way back the timer stops, and Update no
    // longer touches the colour.
    if (m_backToDefaultColor) {
        m_colorTimer.Stop();
    } else {
        m_targetColor = m_colorDefault;
        m_backToDefaultColor = true;
        m_colorTimer.Start(m_colorAnimDuration);
    }
}

std::string UIFillImage::TemplateProblem(const engine::Template& source, int node) const {
    const engine::Image* image = UITemplateCheck::FindOnNode<engine::Image>(source, node);
    if (!image) return "needs an Image on the same object";
    if (image->m_type != engine::ImageType::Filled) return "the Image on the same object is not of the Filled type";
    return {};
}

}  // namespace game

/*
 * Counts a number from its shown value to a target over a set time and keeps the matching text
 * ready. Both Update overloads advance the timer and then call Step, which computes the value and
 * rewrites m_text.
 */
#include "ui/framework/UINumberTextAnimator.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace game {

UINumberTextAnimator::UINumberTextAnimator(double initialValue, bool isInteger, float duration, float epsilon) {
    Reset(initialValue, isInteger, duration, epsilon);
}

void UINumberTextAnimator::Reset(double initialValue, bool isInteger, float duration, float epsilon) {
    m_targetValue = m_currentValue = m_startValue = initialValue;
    m_isInteger = isInteger;
    m_duration = duration;
    m_epsilon = epsilon;
    m_timer.Start(0.f);
    Step();
}

void UINumberTextAnimator::SetTargetValue(double value) {
    // Setting the same target again must not restart the count, so callers may repeat it every
    // frame.
    if (std::fabs(value - m_targetValue) < std::numeric_limits<float>::denorm_min()) return;
    // Starts from the value on show, so a new target in mid-count causes no jump.
    m_startValue = m_currentValue;
    m_targetValue = value;
    m_timer.Start(m_duration);
}

void UINumberTextAnimator::Update() {
    m_timer.UpdateUnscaled();
    Step();
}

void UINumberTextAnimator::Update(float unscaledDelta) {
    m_timer.Update(unscaledDelta);
    Step();
}

void UINumberTextAnimator::Step() {
    // A timer that is not running counts as finished and gives the target.
    const double p = m_timer.State() == TimerState::Running ? m_timer.Progress() : 1.0;
    m_currentValue = m_startValue * (1.0 - p) + m_targetValue * p;
    if (std::fabs(m_currentValue - m_targetValue) < m_epsilon) m_currentValue = m_startValue = m_targetValue;
    if (m_isInteger) m_currentValue = std::nearbyint(m_currentValue);   // halves go to the even neighbour
    // Fifteen significant digits, as numbers are shown everywhere; a negative zero shows as 0.
    const double shown = m_currentValue == 0.0 ? 0.0 : m_currentValue;
    char buffer[32];
    // Writes no terminating zero, so the text is taken up to the returned end.
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.15g}", shown).out;
    m_text.assign(buffer, end);
}

// The comparison is strict, so m_epsilon must be above zero for this to become true.
bool UINumberTextAnimator::IsDone() const { return std::fabs(m_currentValue - m_targetValue) < m_epsilon; }

}  // namespace game

#pragma once
// A number that counts towards a new value over a fixed time on unscaled time, with its text (the loot counters,
// the currency display). A plain object: its owner sets the target and calls Update each frame.
//
//   m_gold.Reset(save.gold, true, 0.3f, 0.001f);
//   ... each frame: m_gold.SetTargetValue(holder.Gold()); m_gold.Update(); label.SetText(m_gold.Text());

#include "core/Timer.h"

#include <string>

namespace game {

class UINumberTextAnimator {
public:
    UINumberTextAnimator(double initialValue = 0, bool isInteger = true, float duration = 0.3f, float epsilon = 0.001f);

    // Target, current and start value become initialValue; no count runs.
    void Reset(double initialValue, bool isInteger, float duration, float epsilon);
    // Starts a count from the current value unless the target does not change.
    void SetTargetValue(double value);
    double TargetValue() const { return m_targetValue; }

    void Update();                       // the frame's unscaled delta
    void Update(float unscaledDelta);

    bool IsDone() const;
    const std::string& Text() const { return m_text; }
    double CurrentValue() const { return m_currentValue; }
    bool IsInteger() const { return m_isInteger; }
    float Duration() const { return m_duration; }

private:
    void Step();

    std::string m_text;
    double m_targetValue = 0;
    double m_currentValue = 0;
    double m_startValue = 0;
    bool m_isInteger = true;
    float m_duration = 0.3f;   // seconds
    float m_epsilon = 0.001f;
    Timer m_timer;
};

}  // namespace game

#pragma once
// Measures frames per second over a sliding real-time interval, for the debug overlay and the run summary.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace game {

class FrameRateCounter final : public engine::Component {
public:
    static void Describe(engine::Fields<FrameRateCounter>& f);
    float m_sampleInterval = 0.5f;   // seconds of real time per measurement, > 0

    float FramesPerSecond() const { return m_framesPerSecond; }
    int Samples() const { return m_samples; }

    void OnEnable() override;

private:
    engine::Routine Measure();

    float m_framesPerSecond = 0;
    int m_samples = 0;
};

}  // namespace game

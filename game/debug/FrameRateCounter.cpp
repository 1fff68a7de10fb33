/*
 * Runs one endless routine that counts the frames passing during a real-time wait, then publishes
 * the rate and a running sample count.
 */
#include "game/debug/FrameRateCounter.h"

#include "engine/content/Fields.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace game {

void FrameRateCounter::Describe(engine::Fields<FrameRateCounter>& f) {
    f("m_sampleInterval", &FrameRateCounter::m_sampleInterval);
}

void FrameRateCounter::OnEnable() { StartRoutine(Measure()); }

engine::Routine FrameRateCounter::Measure() {
    const engine::Time& time = engine::Time::Current();
    const float interval = std::max(m_sampleInterval, 0.01f);
    while (true) {
        const int64_t startFrame = time.FrameCount();
        const double startTime = time.RealtimeSinceStartup();
        co_await engine::WaitRealtime(interval);
        const double elapsed = time.RealtimeSinceStartup() - startTime;
        // Dividing by the time measured, not the interval asked for, keeps a late wake-up from
        // skewing the rate: 31 frames in 0.5167 s still give 60.
        if (elapsed > 0) m_framesPerSecond = static_cast<float>((time.FrameCount() - startFrame) / elapsed);
        ++m_samples;
    }
}

}  // namespace game

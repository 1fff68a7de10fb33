/*
 * Renders one synthesiser voice into samples from a set of numeric parameters. A single table of
 * ranges both names the fields for content and drives Check, and Render relies on values that
 * passed it. For each sample Render works out the pitch, advances a phase, reads the wave at that
 * phase, filters it and applies envelope and volume. Filter state, phase and noise generator are
 * local to the call, so the same parameters and seed give the same samples.
 */
#include "engine/audio/SynthSound.h"

#include "engine/content/Fields.h"
#include "engine/math/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// NoteSequence adds voices to its mix sample by sample without resampling, so this must equal
// AudioClip::kSampleRate or notes would change in pitch and length.
constexpr int kRate = 48000;
constexpr float kMaxSeconds = 15.f;
constexpr int kNoiseSteps = 32;   // random values per noise period: the period sets the noise's colour
constexpr double kSecondsPerSample = 1.0 / kRate;

// sin(2π·turn) for turn in [0, 1]: one period in a table, read with linear interpolation (error below 2e-6, far
// under a 16-bit step), several times cheaper than std::sin in the per-sample loop.
float SineOfTurn(double turn) {
    constexpr int kSize = 2048;
    // Built once, on the first call. The extra last entry repeats the start of the period, so the
    // interpolation can read i + 1 in the last step.
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t {};
        for (int i = 0; i <= kSize; ++i) t[size_t(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        return t;
    }();
    const double at = turn * kSize;
    // A turn of exactly 1 gives 2048; held at 2047 with a fraction of 1 it reads the last entry
    // and stays inside the table.
    const auto i = std::min(static_cast<int>(at), kSize - 1);
    const auto frac = static_cast<float>(at - i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * frac;
}

// The field name serves both as the key in content and as the field of a Fault. The unit carries
// its own leading space, because it is printed straight after the number.
struct Range {
    const char* field;
    float SynthSound::*member;
    float min;
    float max;
    const char* unit;
};
// Check reports the first entry that fails, so the order here decides which of several faults is
// named. A field left out would be neither read from content nor checked.
constexpr Range kRanges[] = {
    {"attack", &SynthSound::attack, 0.f, 5.f, " seconds"},
    {"sustain", &SynthSound::sustain, 0.f, 5.f, " seconds"},
    {"punch", &SynthSound::punch, 0.f, 1.f, ""},
    {"decay", &SynthSound::decay, 0.f, 5.f, " seconds"},
    {"frequency", &SynthSound::frequency, 20.f, 20000.f, " Hz"},
    {"slide", &SynthSound::slide, -20.f, 20.f, " octaves per second"},
    {"slideChange", &SynthSound::slideChange, -50.f, 50.f, " octaves per second per second"},
    {"minFrequency", &SynthSound::minFrequency, 0.f, 20000.f, " Hz"},
    {"vibratoDepth", &SynthSound::vibratoDepth, 0.f, 12.f, " semitones"},
    {"vibratoSpeed", &SynthSound::vibratoSpeed, 0.f, 50.f, " Hz"},
    {"jumpSemitones", &SynthSound::jumpSemitones, -48.f, 48.f, " semitones"},
    {"jumpTime", &SynthSound::jumpTime, 0.f, kMaxSeconds, " seconds"},
    {"duty", &SynthSound::duty, 0.01f, 0.99f, ""},
    {"dutySweep", &SynthSound::dutySweep, -5.f, 5.f, " per second"},
    {"lowPassCutoff", &SynthSound::lowPassCutoff, 0.f, 20000.f, " Hz"},
    {"lowPassResonance", &SynthSound::lowPassResonance, 0.f, 1.f, ""},
    {"highPassCutoff", &SynthSound::highPassCutoff, 0.f, 20000.f, " Hz"},
    {"volume", &SynthSound::volume, 0.f, 1.f, ""},
};

// Second-order filter section (the usual audio-cookbook low and high pass), direct form I.
class Biquad {
public:
    static Biquad LowPass(float cutoff, float q) { return Make(cutoff, q, false); }
    static Biquad HighPass(float cutoff, float q) { return Make(cutoff, q, true); }

    // Each output depends on the two inputs and outputs before it, so a filter serves one voice
    // and takes its samples in order, once each.
    float Process(float x) {
        const float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older values move first; the other way round, both places would hold the newest
        // sample.
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    static Biquad Make(float cutoff, float q, bool high) {
        // Keep the cutoff below Nyquist, where the formulas stay stable.
        const double w = 2.0 * std::numbers::pi * std::min<double>(cutoff, kRate * 0.45) / kRate;
        // A higher q makes alpha smaller and the peak at the cutoff sharper.
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        // With these weights the low pass has a gain of 1 at 0 Hz, while those of the high pass
        // add up to zero and block a constant level.
        const double b1 = high ? -(1.0 + c) : (1.0 - c);
        f.m_b0 = static_cast<float>((high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0);
        f.m_b1 = static_cast<float>(b1 / a0);
        f.m_b2 = f.m_b0;
        f.m_a1 = static_cast<float>(-2.0 * c / a0);
        f.m_a2 = static_cast<float>((1.0 - alpha) / a0);
        return f;
    }

    float m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};
}  // namespace

void SynthSound::Describe(Fields<SynthSound>& f) {
    // Wave and seed have no range, so they are not in the table and are named here.
    f("wave", &SynthSound::wave)("seed", &SynthSound::seed);
    for (const Range& r : kRanges) f(r.field, r.member);
}

std::optional<SynthSound::Fault> SynthSound::Check() const {
    for (const Range& r : kRanges) {
        const float v = this->*r.member;
        // Written as a negated test so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(v >= r.min && v <= r.max)) {
            return Fault {r.field, fmt::format("expected {:g} to {:g}{}, got {:g}", r.min, r.max, r.unit, v)};
        }
    }
    // Each stage may be 0 by itself, but not all three together.
    if (Duration() <= 0.f) return Fault {"sustain", "expected attack + sustain + decay above 0 seconds"};
    if (Duration() > kMaxSeconds) {
        return Fault {"decay", fmt::format("expected attack + sustain + decay of at most {:g} seconds", kMaxSeconds)};
    }
    return std::nullopt;
}

std::vector<float> SynthSound::Render() const {
    // The stages are laid end to end in samples. With no attack, 0.5 s of sustain and 0.05 s of
    // decay, the sustain ends at 24000 and the voice at 26400.
    const int attackEnd = static_cast<int>(std::lround(attack * kRate));
    const int sustainEnd = attackEnd + static_cast<int>(std::lround(sustain * kRate));
    // A voice so short that every stage rounds to 0 still gets one sample.
    const int total = std::max(1, sustainEnd + static_cast<int>(std::lround(decay * kRate)));
    // The index -1 is never reached by the loop, so a jumpTime of 0 means no jump.
    const int jumpAt = jumpTime > 0.f ? static_cast<int>(std::lround(jumpTime * kRate)) : -1;

    std::vector<float> out(static_cast<size_t>(total), 0.f);
    Random noise(seed);
    float noiseValue = noise.Range(-1.f, 1.f);
    int noiseStep = 0;

    // A resonance of 0 to 1 maps to a q of 0.7071, which has no peak, up to about 8.7.
    Biquad lowPass = Biquad::LowPass(lowPassCutoff, 0.7071f + lowPassResonance * 8.f);
    Biquad highPass = Biquad::HighPass(highPassCutoff, 0.7071f);
    const bool sliding = slide != 0.f || slideChange != 0.f;
    // Envelope progress per sample in each stage (only read inside a stage, so never a division by 0).
    const float attackStep = attackEnd > 0 ? 1.f / static_cast<float>(attackEnd) : 0.f;
    const float sustainStep = sustainEnd > attackEnd ? 1.f / static_cast<float>(sustainEnd - attackEnd) : 0.f;
    const float decayStep = total > sustainEnd ? 1.f / static_cast<float>(total - sustainEnd) : 0.f;
    double phase = 0.0;   // 0..1 through one period
    double jump = 1.0;

    for (int i = 0; i < total; ++i) {
        const double t = i * kSecondsPerSample;
        // The factor stays for the rest of the voice: 12 semitones double the pitch, -12 halve it.
        if (i == jumpAt) jump = std::exp2(jumpSemitones / 12.0);
        // Most voices hold one pitch (every note of a sequence): no exp2 per sample for them.
        double hz = frequency * jump;
        // The exponent is the slide speed summed over time. With slide 1 and slideChange 2, one
        // second in gives 1 + 1 = 2 octaves, four times the pitch.
        if (sliding) hz *= std::exp2(slide * t + 0.5 * slideChange * t * t);
        if (minFrequency > 0.f && hz < minFrequency) break;   // the slide ran out: the rest stays silent
        // Applied after the minFrequency test, so a downward swing of the vibrato cannot end the
        // voice.
        if (vibratoDepth > 0.f) {
            const double turn = vibratoSpeed * t;
            hz *= std::exp2(vibratoDepth / 12.0 * SineOfTurn(turn - std::floor(turn)));
        }
        // The cap also keeps the phase step at half a period or less, so taking off 1 once is
        // enough to bring the phase back below 1.
        hz = std::min(hz, kRate * 0.5);

        phase += hz * kSecondsPerSample;   // at most half a period: hz is below Nyquist
        const bool wrapped = phase >= 1.0;
        if (wrapped) phase -= 1.0;

        float sample = 0.f;
        switch (wave) {
        case SynthWave::Square: {
            // The sweep can carry the duty past its range; the clamp keeps a high and a low part
            // in the period, where the wave would otherwise become a constant.
            const double d = std::clamp(duty + dutySweep * t, 0.01, 0.99);
            sample = phase < d ? 1.f : -1.f;
            break;
        }
        case SynthWave::Saw: sample = static_cast<float>(2.0 * phase - 1.0); break;
        case SynthWave::Sine: sample = SineOfTurn(phase); break;
        // Rises from -1 at phase 0 to 1 at 0.5 and falls back, passing 0 at 0.25 and 0.75.
        case SynthWave::Triangle: sample = static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5)); break;
        case SynthWave::Noise: {
            // At 100 Hz there are 3200 steps a second, so a value lasts 15 samples. Above 1500 Hz
            // each sample draws a new one, and a higher pitch no longer changes the colour.
            const int step = static_cast<int>(phase * kNoiseSteps);
            if (step != noiseStep || wrapped) {
                noiseStep = step;
                noiseValue = noise.Range(-1.f, 1.f);
            }
            sample = noiseValue;
            break;
        }
        }

        float envelope;
        if (i < attackEnd) {
            envelope = static_cast<float>(i) * attackStep;
        } else if (i < sustainEnd) {
            const float through = static_cast<float>(i - attackEnd) * sustainStep;
            // Starts at 1 + punch and falls evenly to 1, where the decay takes over without a
            // step.
            envelope = 1.f + punch * (1.f - through);
        } else {
            envelope = 1.f - static_cast<float>(i - sustainEnd) * decayStep;
        }

        // The filters run before the envelope, so their ringing fades with the voice instead of
        // being cut off at its end. A cutoff of 0 skips the filter.
        if (lowPassCutoff > 0.f) sample = lowPass.Process(sample);
        if (highPassCutoff > 0.f) sample = highPass.Process(sample);
        // Punch and a resonant low pass can both push the sample past 1, hence the clamp.
        out[static_cast<size_t>(i)] = std::clamp(sample * envelope * volume, -1.f, 1.f);
    }
    return out;
}

}  // namespace engine

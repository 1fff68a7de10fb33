#include "engine/audio/AudioClip.h"

#include "engine/content/Fields.h"

#include <algorithm>

namespace engine {

// {"synth": {...}} is decoded as a SynthSound, range-checked (a fault names the parameter) and rendered.
template <> struct Codec<ClipSamples> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, ClipSamples& v, DecodeContext& c) {
        SynthSound synth;
        Codec<SynthSound>::Decode(j, synth, c);
        if (auto fault = synth.Check()) {
            DecodeContext::Scope scope(c, fault->field);
            c.Fail(fault->expected);
        }
        v.samples = synth.Render();
        v.synth = synth;
    }
    static Json Encode(const ClipSamples& v) { return v.synth ? Codec<SynthSound>::Encode(*v.synth) : Json(nullptr); }
};

AudioClip::AudioClip(std::vector<float> samples) {
    for (float& s : samples) s = std::clamp(s, -1.f, 1.f);
    m_samples.samples = std::move(samples);
}

AudioClip AudioClip::FromInt16(std::span<const int16_t> samples) {
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.f;
    return AudioClip(std::move(out));
}

AudioClip AudioClip::FromSynth(const SynthSound& synth) {
    AudioClip clip;
    clip.m_samples.samples = synth.Render();
    clip.m_samples.synth = synth;
    return clip;
}

void AudioClip::Describe(Fields<AudioClip>& f) { f("synth", &AudioClip::m_samples); }

}  // namespace engine

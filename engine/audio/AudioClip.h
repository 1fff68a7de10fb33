#pragma once
// A sound ready to play: mono samples at 48 kHz. Made from PCM in code, or from content, where a clip is a data
// asset holding a synthesiser description that is rendered once, when the content loads:
//   {"data": "AudioClip", "values": {"synth": {"wave": "Square", "frequency": 660, "slide": 2, "decay": 0.15}}}

#include "engine/audio/SynthSound.h"
#include "engine/content/FieldsFwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// The samples of a clip with the description they came from (if any). Its content codec renders on decode.
struct ClipSamples {
    std::optional<SynthSound> synth;
    std::vector<float> samples;
};

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    explicit AudioClip(std::vector<float> samples);   // each in -1..1
    static AudioClip FromInt16(std::span<const int16_t> samples);
    static AudioClip FromSynth(const SynthSound& synth);   // the description must pass Check

    static void Describe(Fields<AudioClip>& f);

    const float* Data() const { return m_samples.samples.data(); }
    size_t Length() const { return m_samples.samples.size(); }
    float Duration() const { return static_cast<float>(Length()) / kSampleRate; }
    const std::optional<SynthSound>& Synth() const { return m_samples.synth; }

private:
    ClipSamples m_samples;
};

}  // namespace engine

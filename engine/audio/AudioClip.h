#pragma once
// A sound ready to play: mono samples at 48 kHz. Made from PCM in code, or from content, where a clip is a data
// asset holding a description that is rendered once, when the content loads: a synthesised sound effect
//   {"data": "AudioClip", "values": {"synth": {"wave": "Square", "frequency": 660, "slide": 2, "decay": 0.15}}}
// or a piece of music written as notes (NoteSequence.h)
//   {"data": "AudioClip", "values": {"notes": {"tempo": 120, "loop": true, "tracks": [...]}}}

#include "engine/audio/NoteSequence.h"
#include "engine/audio/SynthSound.h"
#include "engine/content/FieldsFwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct DecodeContext;

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    explicit AudioClip(std::vector<float> samples);   // each in -1..1
    static AudioClip FromInt16(std::span<const int16_t> samples);
    static AudioClip FromSynth(const SynthSound& synth);   // the description must pass Check
    static AudioClip FromNotes(const NoteSequence& notes);   // the sequence must pass Check

    static void Describe(Fields<AudioClip>& f);
    // Content: checks the description (a fault names the parameter) and renders it.
    void Link(DecodeContext& context);

    const float* Data() const { return m_samples.data(); }
    size_t Length() const { return m_samples.size(); }
    float Duration() const { return static_cast<float>(Length()) / kSampleRate; }
    const std::optional<SynthSound>& Synth() const { return m_synth; }
    const std::optional<NoteSequence>& Notes() const { return m_notes; }

private:
    std::optional<SynthSound> m_synth;     // at most one of the two descriptions
    std::optional<NoteSequence> m_notes;
    std::vector<float> m_samples;
};

}  // namespace engine

/*
 * Fills a clip's samples from PCM or by rendering a description. FromSynth and FromNotes render at
 * once and keep the description beside the samples. For content, Describe names the two optional
 * fields and Link checks and renders whichever is present, so Link must run after they are
 * decoded.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/Fields.h"

#include <algorithm>

namespace engine {

// A description that may be left out: absent or null is none.
template <class T> struct OptionalRecordCodec {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, std::optional<T>& v, DecodeContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // emplace builds a fresh T first, so nothing of an earlier value survives the decode.
        Codec<T>::Decode(j, v.emplace(), c);
    }
    static Json Encode(const std::optional<T>& v) { return v ? Codec<T>::Encode(*v) : Json(nullptr); }
};
template <> struct Codec<std::optional<SynthSound>> : OptionalRecordCodec<SynthSound> {};
template <> struct Codec<std::optional<NoteSequence>> : OptionalRecordCodec<NoteSequence> {};

AudioClip::AudioClip(std::vector<float> samples) {
    for (float& s : samples) s = std::clamp(s, -1.f, 1.f);
    m_samples = std::move(samples);
}

AudioClip AudioClip::FromInt16(std::span<const int16_t> samples) {
    std::vector<float> out(samples.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1, so the constructor's clamp changes
    // nothing here.
    for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.f;
    return AudioClip(std::move(out));
}

AudioClip AudioClip::FromSynth(const SynthSound& synth) {
    AudioClip clip;
    clip.m_samples = synth.Render();
    clip.m_synth = synth;
    return clip;
}

AudioClip AudioClip::FromNotes(const NoteSequence& notes) {
    AudioClip clip;
    clip.m_samples = notes.Render();
    clip.m_notes = notes;
    return clip;
}

void AudioClip::Describe(Fields<AudioClip>& f) { f("synth", &AudioClip::m_synth)("notes", &AudioClip::m_notes); }

void AudioClip::Link(DecodeContext& c) {
    if (m_synth && m_notes) {
        DecodeContext::Scope scope(c, "notes");
        c.Fail("expected either synth or notes, not both");
    }
    if (m_synth) {
        DecodeContext::Scope scope(c, "synth");
        if (auto fault = m_synth->Check()) {
            // Nested inside the outer scope, so the failure is reported against the parameter
            // within synth, not the clip as a whole.
            DecodeContext::Scope field(c, fault->field);
            c.Fail(fault->expected);
        }
        m_samples = m_synth->Render();
    }
    if (m_notes) {
        DecodeContext::Scope scope(c, "notes");
        if (auto fault = m_notes->Check()) {
            DecodeContext::Scope field(c, fault->field);
            c.Fail(fault->expected);
        }
        m_samples = m_notes->Render();
    }
}

}  // namespace engine

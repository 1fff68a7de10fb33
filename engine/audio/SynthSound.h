#pragma once
// A sound effect described by a few parameters instead of recorded samples, so the repository carries no binary
// audio. An oscillator (square, saw, sine, triangle or noise) sweeps from a start frequency, shaped by an
// attack/sustain/decay envelope, vibrato, a pitch jump, and low- and high-pass filters. The same parameters always
// render the same samples.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SynthWave : uint8_t { Square, Saw, Sine, Noise, Triangle };

template <> struct EnumNames<SynthWave> {
    static constexpr std::pair<SynthWave, std::string_view> values[] = {
        {SynthWave::Square, "Square"}, {SynthWave::Saw, "Saw"},           {SynthWave::Sine, "Sine"},
        {SynthWave::Noise, "Noise"},   {SynthWave::Triangle, "Triangle"},
    };
};

struct SynthSound {
    static void Describe(Fields<SynthSound>& f);

    SynthWave wave = SynthWave::Square;
    float attack = 0.f;            // seconds, 0..5: rise from silence
    float sustain = 0.1f;          // seconds, 0..5: full level
    float punch = 0.f;             // 0..1: extra level at the start of the sustain, fading over it
    float decay = 0.2f;            // seconds, 0..5: fall to silence
    float frequency = 440.f;       // Hz, 20..20000: start pitch
    float slide = 0.f;             // octaves per second, -20..20
    float slideChange = 0.f;       // octaves per second per second, -50..50
    float minFrequency = 0.f;      // Hz, 0..20000: the sound stops once the pitch slides below it (0: never)
    float vibratoDepth = 0.f;      // semitones, 0..12
    float vibratoSpeed = 0.f;      // Hz, 0..50
    float jumpSemitones = 0.f;     // -48..48: a sudden pitch change...
    float jumpTime = 0.f;          // seconds, 0..15: ...this long after the start (0: none)
    float duty = 0.5f;             // 0.01..0.99: part of a square period spent high
    float dutySweep = 0.f;         // per second, -5..5
    float lowPassCutoff = 0.f;     // Hz, 0..20000 (0: off)
    float lowPassResonance = 0.f;  // 0..1
    float highPassCutoff = 0.f;    // Hz, 0..20000 (0: off)
    float volume = 0.5f;           // 0..1
    uint32_t seed = 1;             // noise sequence

    struct Fault {
        std::string field;   // as named in content
        std::string expected;
    };
    // The first parameter out of its range, or none.
    std::optional<Fault> Check() const;

    float Duration() const { return attack + sustain + decay; }

    // Mono samples at 48 kHz, each in -1..1. The parameters must pass Check.
    std::vector<float> Render() const;
};

}  // namespace engine

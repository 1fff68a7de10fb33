/*
 * Tests of SynthSound at two levels. The Synth tests set parameters on a struct, render it and
 * measure the samples with Rms and Pitch, mostly over windows given as sample indices at 48 kHz.
 * The SynthContent tests go through JSON instead: a fixture registers the audio types, then an
 * AudioClip entry is loaded and either its rendered samples or the load error is checked. Both
 * levels use parameterised suites, so a new sound or a new bad value is one more table row.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthSound.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/Waveform.h"

#include <cmath>
#include <functional>

namespace engine {
namespace {

// One row of the render suite. The lambda edits a default SynthSound, so a row states just what
// differs from the defaults.
struct SoundCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and fit an
    // identifier.
    const char* name;
    std::function<void(SynthSound&)> set;
};

class SynthRender : public ::testing::TestWithParam<SoundCase> {};

// The checks that hold for any valid parameters, whatever the sound is like.
TEST_P(SynthRender, IsAudibleBoundedAndRepeatable) {
    SynthSound sound;
    GetParam().set(sound);
    // Render requires parameters that pass Check, so a bad row stops here instead of rendering.
    ASSERT_EQ(sound.Check(), std::nullopt);
    const auto samples = sound.Render();
    // The length follows from the envelope alone: the defaults give 0 + 0.1 + 0.2 s, which is
    // 14400 samples.
    EXPECT_EQ(samples.size(), static_cast<size_t>(std::lround(sound.Duration() * 48000)));
    EXPECT_GT(Rms(samples), 0.02f);
    // Written as a positive range test so that a NaN sample fails too. ASSERT stops at the first
    // bad sample instead of reporting thousands.
    for (float s : samples) ASSERT_TRUE(s >= -1.f && s <= 1.f) << s;
    // Exact float equality is intended: state carried from one render to the next, such as the
    // noise generator's, would show up here.
    EXPECT_EQ(samples, sound.Render());
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthRender, ::testing::Values(
    SoundCase {"square", [](auto& s) { s.wave = SynthWave::Square; }},
    SoundCase {"saw", [](auto& s) { s.wave = SynthWave::Saw; }},
    SoundCase {"sine", [](auto& s) { s.wave = SynthWave::Sine; }},
    SoundCase {"triangle", [](auto& s) { s.wave = SynthWave::Triangle; }},
    SoundCase {"noise", [](auto& s) { s.wave = SynthWave::Noise; s.frequency = 2000; }},
    SoundCase {"coin", [](auto& s) {
                   // Five semitones up take 988 Hz to about 1319 Hz. The duty moves from 0.3 to
                   // 0.475 over the 0.35 s, so it stays inside its range.
                   s.wave = SynthWave::Square; s.frequency = 988; s.jumpSemitones = 5; s.jumpTime = 0.06f;
                   s.sustain = 0.05f; s.punch = 0.5f; s.decay = 0.3f; s.duty = 0.3f; s.dutySweep = 0.5f;
               }},
    SoundCase {"laser", [](auto& s) {
                   // The slide slows down as it falls: after 0.3 s the pitch is 6 * 0.3 - 0.09 =
                   // 1.71 octaves lower, about 550 Hz, so minFrequency does not cut this sound
                   // short.
                   s.wave = SynthWave::Saw; s.frequency = 1800; s.slide = -6; s.slideChange = 2; s.minFrequency = 100;
                   s.highPassCutoff = 200;
               }},
    SoundCase {"hit_filtered_noise", [](auto& s) {
                   // Full volume together with strong resonance makes this the row that presses
                   // hardest on the -1..1 bound.
                   s.wave = SynthWave::Noise; s.frequency = 3000; s.lowPassCutoff = 1500; s.lowPassResonance = 0.8f;
                   s.sustain = 0.02f; s.decay = 0.15f; s.volume = 1;
               }},
    SoundCase {"wobble", [](auto& s) { s.wave = SynthWave::Sine; s.vibratoDepth = 3; s.vibratoSpeed = 8; s.attack = 0.1f; }}),
    [](const auto& info) { return std::string(info.param.name); });

// One sound is changed step by step, so each stage must undo what the previous one set.
TEST(Synth, PitchFollowsFrequencySlideAndJump) {
    SynthSound sound;
    sound.wave = SynthWave::Sine;
    sound.frequency = 500;
    // One second at full level with no decay gives 48000 samples, and a sample index divided by
    // 48000 is the time in seconds.
    sound.sustain = 1;
    sound.decay = 0;
    EXPECT_NEAR(Pitch(sound.Render(), 0, 48000), 500.f, 2.f);

    sound.slide = 1;   // an octave per second: 500 Hz at the start, 1000 Hz after one second
    const auto slid = sound.Render();
    // The pitch moves inside the window, so the expected value is the one at its middle: samples 0
    // to 2400 centre on 0.025 s, about 509 Hz.
    EXPECT_NEAR(Pitch(slid, 0, 2400), 500.f * std::exp2(0.025f), 25.f);
    // The last 2400 samples centre on 0.975 s, about 983 Hz. Windows this short hold few periods,
    // hence the wider tolerance.
    EXPECT_NEAR(Pitch(slid, 45600, 48000), 500.f * std::exp2(0.975f), 25.f);

    // Without this reset the slide would add to the jump and neither half would have a steady
    // pitch.
    sound.slide = 0;
    sound.jumpSemitones = 12;
    sound.jumpTime = 0.5f;
    const auto jumped = sound.Render();
    EXPECT_NEAR(Pitch(jumped, 0, 24000), 500.f, 4.f);
    // Twelve semitones double the frequency, and 0.5 s is sample 24000, so the two windows meet
    // exactly at the jump.
    EXPECT_NEAR(Pitch(jumped, 24000, 48000), 1000.f, 4.f);
}

// Each stage lasts 0.1 s, or 4800 samples: attack up to 4800, sustain up to 9600, decay up to
// 14400.
TEST(Synth, EnvelopeShapesTheLevel) {
    SynthSound sound;
    sound.wave = SynthWave::Square;
    sound.attack = 0.1f;
    sound.sustain = 0.1f;
    sound.decay = 0.1f;
    const auto s = sound.Render();
    EXPECT_LT(Rms(s, 0, 480), 0.1f * Rms(s, 4800, 9600)) << "quiet at the start of the attack";
    // A square wave's RMS equals its amplitude, so the default volume of 0.5 can be read off
    // directly. Another waveform would need a different number.
    EXPECT_NEAR(Rms(s, 4800, 9600), 0.5f, 0.01f) << "full volume while sustained";
    EXPECT_LT(Rms(s, 14000, 14400), 0.1f * Rms(s, 4800, 9600)) << "quiet at the end of the decay";
}

TEST(Synth, SlideBelowTheMinimumEndsTheSound) {
    SynthSound sound;
    sound.frequency = 1000;
    sound.slide = -4;
    // Four octaves per second cover the one octave from 1000 to 500 Hz in 0.25 s, which is sample
    // 12000.
    sound.minFrequency = 500;   // reached after a quarter second
    sound.sustain = 1;
    const auto s = sound.Render();
    EXPECT_GT(Rms(s, 0, 11000), 0.1f);
    // Starts 100 samples after the cut-off to leave some margin. The envelope runs on to sample
    // 57600, so exact silence here can come only from the minimum frequency.
    EXPECT_EQ(Rms(s, 12100), 0.f);
}

TEST(Synth, NoiseSeedChangesTheNoise) {
    SynthSound a;
    a.wave = SynthWave::Noise;
    // A copy, so the seed is the single difference between the two sounds.
    SynthSound b = a;
    b.seed = 2;
    EXPECT_NE(a.Render(), b.Render());
}

// Both renders use the same seed and length, so their roughness sums compare directly without
// dividing by the sample count.
TEST(Synth, LowPassTakesTheEdgeOffNoise) {
    SynthSound sound;
    sound.wave = SynthWave::Noise;
    sound.frequency = 10000;
    const auto raw = sound.Render();
    sound.lowPassCutoff = 300;
    const auto filtered = sound.Render();
    // Sample-to-sample change measures the high frequencies.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i) d += std::fabs(s[i] - s[i - 1]);
        return d;
    };
    EXPECT_LT(roughness(filtered), 0.2 * roughness(raw));
}

// Registers the audio data types before a test adds content, since the entries name the type
// "AudioClip".
class SynthContent : public TestWorld {
protected:
    SynthContent() { RegisterAudioDataTypes(Content()); }
};

TEST_F(SynthContent, ClipIsRenderedWhenContentLoads) {
    AddContent("sounds/jump", R"({"data": "AudioClip", "values": {"synth": {
        "wave": "Square", "frequency": 330, "slide": 1.5, "sustain": 0.05, "decay": 0.2, "duty": 0.25}}})");
    const auto clip = Content().Find<AudioClip>("sounds/jump");
    ASSERT_TRUE(clip);
    // 0.05 + 0.2 s at 48 kHz; the attack is left out of the JSON and keeps its default of 0.
    EXPECT_EQ(clip->Length(), 12000u);
    ASSERT_TRUE(clip->Synth().has_value());
    // The clip keeps the parameters it was rendered from, beside the samples.
    EXPECT_FLOAT_EQ(clip->Synth()->duty, 0.25f);
    EXPECT_GT(Rms(std::vector<float>(clip->Data(), clip->Data() + clip->Length())), 0.1f);
}

// One rejected parameter set: the JSON object placed under "synth", and the complete message
// expected for it.
struct BadSynthCase {
    const char* name;
    const char* synth;
    const char* error;
};

// SynthContent is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SynthContentError : public SynthContent, public ::testing::WithParamInterface<BadSynthCase> {};

TEST_P(SynthContentError, NamesTheEntryAndTheParameter) {
    // The added braces close "values" and the entry itself, so a row supplies a complete object of
    // its own.
    const std::string json = std::string(R"({"data": "AudioClip", "values": {"synth": )") + GetParam().synth + "}}";
    EXPECT_EQ(ContentErrorOf("sounds/bad", json), GetParam().error);
}

// Most rows break one range. "silent_length" has values that are each allowed but add up to zero,
// and the error is then placed on sustain. The last two rows fail while the value is decoded,
// before any range matters.
INSTANTIATE_TEST_SUITE_P(Synth, SynthContentError, ::testing::Values(
    BadSynthCase {"decay_too_long", R"({"decay": 9})",
                  "sounds/bad.json: /values/synth/decay: expected 0 to 5 seconds, got 9"},
    BadSynthCase {"frequency_too_low", R"({"frequency": 5})",
                  "sounds/bad.json: /values/synth/frequency: expected 20 to 20000 Hz, got 5"},
    BadSynthCase {"negative_volume", R"({"volume": -0.5})",
                  "sounds/bad.json: /values/synth/volume: expected 0 to 1, got -0.5"},
    BadSynthCase {"duty_zero", R"({"duty": 0})",
                  "sounds/bad.json: /values/synth/duty: expected 0.01 to 0.99, got 0"},
    BadSynthCase {"silent_length", R"({"sustain": 0, "decay": 0})",
                  "sounds/bad.json: /values/synth/sustain: expected attack + sustain + decay above 0 seconds"},
    BadSynthCase {"unknown_wave", R"({"wave": "Pulse"})",
                  "sounds/bad.json: /values/synth/wave: unknown name \"Pulse\", expected one of: Square, Saw, Sine, "
                  "Noise, Triangle"},
    BadSynthCase {"string_for_number", R"({"attack": "fast"})",
                  "sounds/bad.json: /values/synth/attack: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthContent, UnknownParameterIsAContentError) {
    const std::string error = ContentErrorOf("sounds/typo", R"({"data": "AudioClip", "values": {"synth": {"decai": 1}}})");
    // Checks the path alone, so the wording after it may change without breaking this test.
    EXPECT_NE(error.find("sounds/typo.json: /values/synth/decai"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

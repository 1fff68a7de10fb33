// Mixing cost: 32 voices of synthesised clips at mixed pitches, in the device's 512-sample buffers. The
// core_percent counter is the share of one core the mix takes in real time (mix time / audio time * 100).

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthSound.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

void BM_Mix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    constexpr int kBuffer = 512;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (SynthWave wave : {SynthWave::Square, SynthWave::Saw, SynthWave::Sine, SynthWave::Noise}) {
        SynthSound sound;
        sound.wave = wave;
        sound.sustain = 1.f;
        clips.push_back(std::make_shared<AudioClip>(AudioClip::FromSynth(sound)));
    }
    AudioMixer mixer;
    for (int v = 0; v < voices; ++v) {
        mixer.Play(clips[static_cast<size_t>(v) % clips.size()],
                   VoiceSettings {.volume = 0.1f, .pitch = 0.75f + 0.05f * static_cast<float>(v), .loop = true,
                                  .group = v % 4 == 0 ? AudioGroup::Music : AudioGroup::Sfx});
    }
    std::vector<float> out(kBuffer);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (mixer.ActiveVoices() != voices) state.SkipWithError("voices ended: the loop did not hold");
    state.SetItemsProcessed(state.iterations() * kBuffer);
    // Seconds of audio produced per second of mixing, inverted into a share of a core.
    state.counters["core_percent"] = benchmark::Counter(
        kBuffer / (100.0 * AudioMixer::kSampleRate), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix)->Arg(32)->Arg(64);

}  // namespace

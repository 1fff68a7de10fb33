// The game's sound calls: PlaySound of a shipped sound by id and by resolved handle (with the heap allocations
// counted inside the timed calls, which must stay at 0 after warm-up), a headless frame's audio with the music
// and footsteps going, heard (mixed) and unheard, and the synthesis of the whole shipped sound set as the game does
// it at start-up.

#include "audio/AudioManager.h"
#include "audio/GameAudio.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace game {
namespace {

// The shipped audio content under its usual asset names; false if a file cannot be added.
bool AddShippedAudio(engine::ContentLibrary& content) {
    const std::filesystem::path root = TALLOWMERE_CONTENT_DIR;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root / "audio")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = std::filesystem::relative(file.path(), root).replace_extension().generic_string();
        if (content.AddSource(name, file.path().string(), text.str())) return false;
    }
    return true;
}

// A headless engine with the null audio device and the game's manager on the shipped sound table.
struct SoundWorld {
    explicit SoundWorld(bool heard = false) {
        engine::Log::SetPrinting(false);
        engine::ProcessState::ResetAll();
        audio = &engine.AddSystem(std::make_unique<engine::AudioSystem>(
            engine::AudioOptions {.useDevice = false, .capture = {}, .mixUnheard = heard}));
        engine::RegisterAudioDataTypes(engine.Content());
        engine::RegisterAudioComponents(engine.Content().Components());
        RegisterGameAudioContent(engine.Content());
        ok = AddShippedAudio(engine.Content()) &&
             !engine.Content().AddSource("audio_bench", "audio_bench.json", R"({"object": {"name": "Audio",
                 "components": [{"type": "AudioManager", "m_soundTable": "audio/sound_table"}]}})") &&
             !engine.Content().CompileAll();
        if (!ok) return;
        engine::Instantiate(*engine.Content().FindTemplate("audio_bench"));
        manager = AudioManager::Instance();
        engine.Frame();
    }
    // Frames until every effect has ended and been let go.
    void Drain() {
        while (manager->OneShotCount() > 0) engine.Frame();
    }

    engine::Engine engine;
    engine::AudioSystem* audio = nullptr;
    AudioManager* manager = nullptr;
    bool ok = false;
};

constexpr int kBatch = 32;   // plays between two frames: half the mixer's voices

template <class Play> void RunPlays(benchmark::State& state, SoundWorld& world, Play play) {
    int64_t allocations = 0;
    int64_t plays = 0;
    bool warm = false;
    for (auto _ : state) {
        const uint64_t before = engine::AllocationCount();
        for (int i = 0; i < kBatch; ++i) {
            if (!play()) state.SkipWithError("a play was refused");
        }
        const uint64_t made = engine::AllocationCount() - before;
        if (warm) {
            allocations += static_cast<int64_t>(made);
            plays += kBatch;
        }
        warm = true;
        state.PauseTiming();
        world.Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["allocs_per_play"] = plays ? static_cast<double>(allocations) / static_cast<double>(plays) : 0.0;
}

// The path of a caller holding a string id: hash, compare, start a voice.
void BM_PlaySoundById(benchmark::State& state) {
    SoundWorld world;
    if (!world.ok) return state.SkipWithError("content");
    RunPlays(state, world, [&] { return world.manager->PlaySound("player_footstep"); });
}
BENCHMARK(BM_PlaySoundById);

// The path of a caller that resolved its id once.
void BM_PlaySoundByHandle(benchmark::State& state) {
    SoundWorld world;
    if (!world.ok) return state.SkipWithError("content");
    const SoundHandle footstep = world.manager->Resolve("player_footstep");
    RunPlays(state, world, [&] { return world.manager->PlaySound(footstep); });
}
BENCHMARK(BM_PlaySoundByHandle);

// One headless frame (1/60 s) with the music looping and a footstep every fourth frame: mixed when something takes
// the samples (argument 1), only moved on when nothing does (argument 0, the game's headless runs).
void BM_AudioFrame(benchmark::State& state) {
    SoundWorld world(state.range(0) != 0);
    if (!world.ok) return state.SkipWithError("content");
    world.manager->StartLoopSound("music_main");
    const SoundHandle footstep = world.manager->Resolve("player_footstep");
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 4 == 0) world.manager->PlaySound(footstep);
        world.engine.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1);

// Every clip of the shipped sound set (effects, jingles, the music loop) rendered from its description, and the
// table checked and indexed, as CompileAll does at start-up. Reading the files is not timed.
void BM_SynthesiseSoundSet(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    size_t samples = 0;
    std::optional<engine::ContentLibrary> content;
    for (auto _ : state) {
        state.PauseTiming();
        content.reset();
        content.emplace();
        engine::RegisterAudioDataTypes(*content);
        RegisterGameAudioContent(*content);
        if (!AddShippedAudio(*content)) return state.SkipWithError("content");
        state.ResumeTiming();
        if (auto error = content->CompileAll()) return state.SkipWithError(error->what());
        state.PauseTiming();
        samples = 0;
        for (const SoundData& entry : content->Find<SoundTable>("audio/sound_table")->m_dataArray) {
            samples += entry.m_clip->Length();
        }
        state.ResumeTiming();
    }
    state.counters["seconds_of_audio"] = static_cast<double>(samples) / engine::AudioClip::kSampleRate;
}
BENCHMARK(BM_SynthesiseSoundSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game

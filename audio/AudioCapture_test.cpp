// The mixed output of a headless run, captured to a WAV file: a scripted sequence of plays of the shipped sounds
// is heard from the sample its frame began at, for as long as its clip lasts, and nothing is heard elsewhere.

#include "audio/AudioManager.h"
#include "audio/TestSounds.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"

#include <unistd.h>

#include <cstring>

namespace game {
namespace {

constexpr size_t kFrameSamples = 800;   // a 1/60 s frame at 48 kHz

struct Cue {
    int frame;
    const char* id;
    size_t length = 0;          // samples of its clip
    float pitchVariation = 0.f;
};

// The samples of a 16-bit mono 48 kHz WAV, read strictly.
std::vector<int16_t> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        u16(20) != 1 || u16(22) != 1 || u32(24) != 48000 || u16(34) != 16 || bytes.compare(36, 4, "data") != 0 ||
        u32(40) != bytes.size() - 44) {
        ADD_FAILURE() << "not a complete 16-bit mono 48 kHz WAV: " << path;
        return {};
    }
    std::vector<int16_t> samples(u32(40) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

class AudioCapture : public ::testing::Test {
protected:
    AudioCapture() {
        char pattern[] = "/tmp/tallowmere-capture-XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    ~AudioCapture() override { std::filesystem::remove_all(m_dir); }

    // A headless run of `frames` frames with the shipped sound table, playing each cue before its frame. The
    // engine is gone when this returns, so the capture is complete.
    void Run(std::vector<Cue>& cues, int frames) {
        engine::Log::SetPrinting(false);
        engine::Layers::ResetToDefaults();
        engine::ProcessState::ResetAll();
        engine::Engine engine;
        engine.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {false, m_dir / "run.wav"}));
        engine::RegisterAudioDataTypes(engine.Content());
        engine::RegisterAudioComponents(engine.Content().Components());
        RegisterGameAudioContent(engine.Content());
        testing::AddShippedAudio(engine.Content());
        ASSERT_FALSE(engine.Content().AddSource("audio_test", "audio_test.json", R"({"object": {"name": "Audio",
            "components": [{"type": "AudioManager", "m_soundTable": "audio/sound_table"}]}})"));
        if (auto error = engine.Content().CompileAll()) FAIL() << error->what();
        engine::Instantiate(*engine.Content().FindTemplate("audio_test"));
        AudioManager& audio = *AudioManager::Instance();
        for (Cue& cue : cues) {
            const SoundData* entry = audio.GetSoundData(cue.id);
            ASSERT_TRUE(entry) << cue.id;
            cue.length = entry->m_clip->Length();
            cue.pitchVariation = entry->m_pitchVariation;
        }
        size_t next = 0;
        for (int frame = 0; frame < frames; ++frame) {
            for (; next < cues.size() && cues[next].frame == frame; ++next) ASSERT_TRUE(audio.PlaySound(cues[next].id));
            engine.Frame();
        }
    }

    std::filesystem::path m_dir;
};

TEST_F(AudioCapture, ScriptedPlaysAreHeardAtTheirMomentsAndSilenceElsewhere) {
    std::vector<Cue> cues {{10, "player_footstep"}, {30, "player_footstep"}, {50, "cut_wood"},
                           {80, "loot_collect_wood"}, {100, "loot_build"}, {120, "button_click"}};
    constexpr int kFrames = 140;
    Run(cues, kFrames);
    const std::vector<int16_t> wav = ReadWav(m_dir / "run.wav");
    ASSERT_EQ(wav.size(), kFrames * kFrameSamples);

    size_t silentFrom = 0;
    for (const Cue& cue : cues) {
        const size_t start = static_cast<size_t>(cue.frame) * kFrameSamples;
        // Shortest and longest the clip can last at its pitch (a faster play ends sooner).
        const auto shortest = static_cast<size_t>(static_cast<float>(cue.length) / (1.f + cue.pitchVariation));
        const auto longest = static_cast<size_t>(static_cast<float>(cue.length) / (1.f - cue.pitchVariation)) + 2;
        SCOPED_TRACE(cue.id);
        EXPECT_EQ(Peak(wav, silentFrom, start), 0) << "silence before the play";
        EXPECT_GT(Peak(wav, start, start + 480), 1000) << "heard within 10 ms of its frame";
        EXPECT_GT(Peak(wav, start + shortest * 3 / 4, start + shortest), 0) << "still heard near its end";
        RecordProperty(fmt::format("peak_{}_frame_{}", cue.id, cue.frame), Peak(wav, start, start + longest));
        silentFrom = start + longest;
    }
    EXPECT_EQ(Peak(wav, silentFrom, wav.size()), 0) << "silence after the last sound";
}

}  // namespace
}  // namespace game

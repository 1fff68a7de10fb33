/*
 * Tests audio sources and the audio system together, frame by frame, from content given as JSON
 * strings. Most tests use the null device, where each frame ends by mixing or skipping 800 samples
 * on the game thread, so sounds can be timed in whole frames. The later tests write a capture to
 * disk and compare two runs, then check the fallback when SDL has no real output.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/TestWorld.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// An empty span gives 0, the same as silence, so tests that expect no samples at all check for
// emptiness instead.
float Peak(std::span<const float> s) {
    float peak = 0.f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Sustain and decay make 0.6 s, which is 28800 samples or 36 frames. The timings below rest on
// this.
constexpr const char* kBeep = R"({"data": "AudioClip", "values": {"synth": {
    "wave": "Sine", "frequency": 440, "sustain": 0.5, "decay": 0.1, "volume": 0.5}}})";
constexpr const char* kTick = R"({"data": "AudioClip", "values": {"synth": {
    "wave": "Square", "frequency": 1200, "sustain": 0.01, "decay": 0.01}}})";
constexpr const char* kSpeaker = R"({"object": {"name": "Speaker", "components": [
    {"type": "AudioSource", "m_clip": "sounds/beep", "m_playOnEnable": true, "m_volume": 0.8, "m_group": "Music"}]}})";

class AudioTest : public TestWorld {
protected:
    AudioTest() {
        RegisterAudioDataTypes(Content());
        RegisterAudioComponents(Content().Components());
        AddContent("sounds/beep", kBeep);
        AddContent("sounds/tick", kTick);
    }
    // By default the mix is made although nothing listens, since LastFrameSamples would otherwise
    // be empty.
    AudioSystem& AddAudio(AudioOptions options = {.useDevice = false, .capture = {}, .mixUnheard = true}) {
        return GetEngine().AddSystem(std::make_unique<AudioSystem>(options));
    }
    // The template plays on enable, and a source looks for the audio system at that moment. Tests
    // that want sound must call AddAudio first.
    AudioSource& Speaker() {
        GameObject& object = Instantiate(*AddTemplate("speaker", kSpeaker));
        return *object.GetComponent<AudioSource>();
    }
};

TEST_F(AudioTest, NullDeviceMixesEachFrameOnTheGameThread) {
    AudioSystem& audio = AddAudio();
    EXPECT_FALSE(audio.HasDevice());
    AudioSource& source = Speaker();
    Frames(1);
    EXPECT_EQ(audio.LastFrameSamples().size(), 800u) << "a 1/60 s frame at 48 kHz";
    EXPECT_TRUE(source.IsPlaying());
    // The synth's volume of 0.5 times the source's 0.8 gives a peak of 0.4.
    EXPECT_NEAR(Peak(audio.LastFrameSamples()), 0.5f * 0.8f, 0.01f);
    Frames(40);   // past the 0.6 s clip
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(audio.LastFrameSamples()), 0.f);
}

// A headless run nobody listens to mixes nothing, yet its sounds start, last and end frame for frame as when heard.
TEST_F(AudioTest, UnheardNullDeviceKeepsTheTimingWithoutMixing) {
    AudioSystem& audio = AddAudio({.useDevice = false, .capture = {}, .mixUnheard = false});
    AudioSource& source = Speaker();
    int playingFrames = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        EXPECT_TRUE(audio.LastFrameSamples().empty());
        playingFrames += source.IsPlaying();
    }
    // The 0.6 s clip is 36 frames of 800 samples, over as the 36th is moved past: playing after 35 of them.
    EXPECT_EQ(playingFrames, 35);
    EXPECT_EQ(audio.MixedSamples(), 60 * 800);
    source.SetLoop(true);
    source.Play();
    // 120 frames are 2 s, more than three rounds of the clip.
    Frames(120);
    EXPECT_TRUE(source.IsPlaying()) << "a loop goes on";
    source.Stop();
    // One frame is enough: its end applies the stop while moving past the samples, then collects
    // the voice.
    Frames(1);
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 0);
}

TEST_F(AudioTest, GroupVolumeReachesTheSource) {
    AudioSystem& audio = AddAudio();
    Speaker();
    audio.Mixer().SetGroupVolume(AudioGroup::Music, 0.f);
    Frames(1);
    EXPECT_EQ(Peak(audio.LastFrameSamples()), 0.f);
    // Muting the other group while Music comes back shows that the source follows its own group
    // only.
    audio.Mixer().SetGroupVolume(AudioGroup::Sfx, 0.f);
    audio.Mixer().SetGroupVolume(AudioGroup::Music, 1.f);
    Frames(1);
    EXPECT_GT(Peak(audio.LastFrameSamples()), 0.3f);
}

TEST_F(AudioTest, StopPauseAndDisable) {
    AudioSystem& audio = AddAudio();
    AudioSource& source = Speaker();
    Frames(1);
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    EXPECT_FALSE(source.IsPlaying());
    Frames(1);
    EXPECT_EQ(Peak(audio.LastFrameSamples()), 0.f);
    source.UnPause();
    Frames(1);
    EXPECT_GT(Peak(audio.LastFrameSamples()), 0.3f);
    source.Stop();
    Frames(1);
    EXPECT_EQ(Peak(audio.LastFrameSamples()), 0.f);

    source.Play();
    source.PlayOneShot(Content().Find<AudioClip>("sounds/tick"));
    // The tick lasts 0.02 s, or 960 samples, so after one frame of 800 it is still active beside
    // the beep.
    Frames(1);
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 2);
    source.GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 0) << "disabling stops the main voice and the one-shots";
    EXPECT_EQ(Peak(audio.LastFrameSamples()), 0.f);
}

TEST_F(AudioTest, LoopAndPitchReachThePlayingVoice) {
    AddAudio();
    AudioSource& source = Speaker();
    source.SetLoop(true);
    Frames(60);   // past the clip's length
    EXPECT_TRUE(source.IsPlaying());
    source.SetPitch(4.f);
    source.SetLoop(false);
    // Even a whole clip at this speed takes 28800 / 4 = 7200 samples, so ten frames are enough
    // wherever the loop stood.
    Frames(10);   // 0.6 s of clip at 4x is 9 frames
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, WithoutAnAudioSystemSourcesStaySilent) {
    AudioSource& source = Speaker();
    source.Play();
    source.PlayOneShot(Content().Find<AudioClip>("sounds/tick"));
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

// A headless run with a capture, in an engine of its own as the game would have; the WAV file's bytes.
std::string CaptureRun(const std::filesystem::path& file) {
    {
        // The inner scope destroys the engine, and the audio system with it, before the file is
        // read. Read any earlier, the capture would still be open and might be incomplete.
        Engine engine;
        RegisterAudioDataTypes(engine.Content());
        RegisterAudioComponents(engine.Content().Components());
        engine.Content().AddSource("sounds/beep", "sounds/beep.json", kBeep);
        engine.Content().AddSource("sounds/tick", "sounds/tick.json", kTick);
        engine.Content().AddSource("speaker", "speaker.json", kSpeaker);
        if (auto error = engine.Content().CompileAll()) ADD_FAILURE() << error->what();
        // useDevice keeps its default of true here, so the check below shows that a capture
        // overrides it.
        auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(AudioOptions {.capture = file}));
        EXPECT_FALSE(audio.HasDevice()) << "a capture always mixes on the game thread";
        auto* source = Instantiate(*engine.Content().FindTemplate("speaker")).GetComponent<AudioSource>();
        for (int f = 0; f < 30; ++f) {
            // Ticks start on frames 0, 7, 14, 21 and 28, so the capture holds overlapping voices
            // and not just the beep.
            if (f % 7 == 0) source->PlayOneShot(engine.Content().Find<AudioClip>("sounds/tick"), 0.5f);
            engine.Frame();
        }
        EXPECT_EQ(audio.MixedSamples(), 30 * 800);
    }   // the engine closes the capture
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AudioCapture, SameRunGivesTheSameFile) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tallowmere-capture-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    const std::string first = CaptureRun(dir / "a.wav");
    const std::string second = CaptureRun(dir / "b.wav");
    // A 44-byte header, then two bytes for each of the 24000 mono samples: 48044 bytes.
    EXPECT_EQ(first.size(), 44u + 2u * 30u * 800u);
    EXPECT_TRUE(first == second) << "two identical headless runs must capture identical samples";
    // Two silent files would match as well, so the samples must also be shown to hold sound.
    size_t loud = 0;
    for (size_t i = 44; i + 1 < first.size(); i += 2) {
        // Samples are stored low byte first. Joining the bytes gives 0 to 65535, and the cast to
        // 16 bits brings back the sign: FF FF becomes -1.
        loud += std::abs(static_cast<int16_t>(uint8_t(first[i]) | uint8_t(first[i + 1]) << 8)) > 8000;
    }
    EXPECT_GT(loud, 1000u);
    std::filesystem::remove_all(dir);
}

// SDL's dummy driver (what CI sets) has no output: one line says so and the null device takes over.
TEST(AudioDevice, DummyDriverFallsBackToTheNullDevice) {
    // The variable has to be set before a device is opened, and it stays set for the rest of the
    // process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    AudioMixer mixer;
    EXPECT_EQ(OpenSdlAudioDevice(mixer), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SDL's dummy driver has no sound output"));
    Engine engine;
    // Default options ask for a real device, so ending up without one shows the fallback at work.
    AudioSystem audio;
    EXPECT_FALSE(audio.HasDevice());
}

}  // namespace
}  // namespace engine

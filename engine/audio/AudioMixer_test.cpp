/*
 * Drives the mixer by hand, with no sound device, and compares the samples it writes with values
 * worked out from known clips. Constant clips expose gain, since the output is level times
 * volumes; ramp clips expose position, since each sample names its own index. Calls such as Play,
 * Stop and SetVolume send requests that the next Mix or Advance applies, and Collect then gives
 * finished voices back. Tests that reuse a slot or count voices therefore need a mix and a Collect
 * in between. The last test runs Mix on a second thread against the same calls.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Constant(float level, size_t length) {
    return std::make_shared<AudioClip>(std::vector<float>(length, level));
}
// Sample i holds i / 1000, so a read-back position shows where the voice was.
std::shared_ptr<const AudioClip> Ramp(size_t length) {
    std::vector<float> samples(length);
    for (size_t i = 0; i < length; ++i) samples[i] = static_cast<float>(i) / 1000.f;
    return std::make_shared<AudioClip>(std::move(samples));
}

class MixerTest : public ::testing::Test {
protected:
    // The buffer starts at -9, a level the limiter cannot produce, so a sample that Mix left
    // unwritten fails the comparison instead of passing as silence. Collect runs straight after,
    // so a voice that ended in this buffer has its slot free when the helper returns.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames), -9.f);
        m_mixer.Mix(out.data(), frames);
        m_mixer.Collect();
        return out;
    }
    AudioMixer m_mixer;
    LogCapture m_log;
};

// The expected level is for a clip that is 0.8 throughout.
struct GainCase {
    const char* name;
    float voiceVolume;
    AudioGroup group;
    float master;
    float sfx;
    float music;
    float expected;
};

class MixerGain : public MixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MixerGain, MultipliesVoiceGroupAndMaster) {
    const GainCase& c = GetParam();
    m_mixer.SetMasterVolume(c.master);
    m_mixer.SetGroupVolume(AudioGroup::Sfx, c.sfx);
    m_mixer.SetGroupVolume(AudioGroup::Music, c.music);
    // 0.8 is the highest level the limiter passes unchanged, so the output is the plain product of
    // the gains.
    m_mixer.Play(Constant(0.8f, 1000), VoiceSettings {.volume = c.voiceVolume, .group = c.group});
    const auto out = Mix(16);
    for (float s : out) ASSERT_FLOAT_EQ(s, c.expected);
}

// In all_together the gains are 0.5 each for voice, master and music: 0.8 * 0.125 = 0.1, and the
// muted sfx group must not matter. In over_one_clamped the voice's 3 and the master's 2 both count
// as 1, which leaves 0.8.
INSTANTIATE_TEST_SUITE_P(Mixer, MixerGain, ::testing::Values(
    GainCase {"full_gain", 1.f, AudioGroup::Sfx, 1.f, 1.f, 1.f, 0.8f},
    GainCase {"voice_half", 0.5f, AudioGroup::Sfx, 1.f, 1.f, 1.f, 0.4f},
    GainCase {"master_quarter", 1.f, AudioGroup::Sfx, 0.25f, 1.f, 1.f, 0.2f},
    GainCase {"sfx_group_muted", 1.f, AudioGroup::Sfx, 1.f, 0.f, 1.f, 0.f},
    GainCase {"music_group_leaves_sfx", 1.f, AudioGroup::Sfx, 1.f, 1.f, 0.f, 0.8f},
    GainCase {"music_group_applies", 1.f, AudioGroup::Music, 1.f, 1.f, 0.5f, 0.4f},
    GainCase {"all_together", 0.5f, AudioGroup::Music, 0.5f, 0.f, 0.5f, 0.1f},
    GainCase {"over_one_clamped", 3.f, AudioGroup::Sfx, 2.f, 1.f, 1.f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, VoicesSumAndALoudMixBendsBelowFullScale) {
    m_mixer.Play(Constant(0.3f, 100));
    m_mixer.Play(Constant(0.4f, 100));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.7f) << "below the knee the sum is exact";
    // Each Mix(1) uses up one sample of 100, so the first two voices still sound and the sum
    // becomes 0.3 + 0.4 + 0.5 = 1.2.
    m_mixer.Play(Constant(0.5f, 100));
    const float loud = Mix(1)[0];
    EXPECT_GT(loud, 0.95f);
    EXPECT_LT(loud, 1.f) << "1.2 bends below full scale";
}

TEST(MixerLimit, IsExactToTheKneeThenRisesSmoothlyAndStaysInRange) {
    for (float x : {0.f, 0.25f, -0.5f, 0.8f, -0.8f}) EXPECT_FLOAT_EQ(AudioMixer::Limit(x), x);
    // The sweep starts from the knee itself, so a jump right where the curve begins to bend is
    // caught too.
    float previous = AudioMixer::Limit(0.8f);
    for (float x = 0.81f; x < 10.f; x += 0.01f) {
        const float y = AudioMixer::Limit(x);
        ASSERT_GE(y, previous) << x;
        ASSERT_LE(y, 1.f) << x;
        // The input moves by 0.01 a step, so an output that moves further has a slope above 1 or a
        // jump, which would be heard as distortion. The extra 0.0001 allows for rounding.
        ASSERT_LE(y - previous, 0.0101f) << "no step at " << x;
        ASSERT_FLOAT_EQ(AudioMixer::Limit(-x), -y);
        previous = y;
    }
    // NaN fails every ordered comparison, so a plain clamp could let it through to the output; it
    // has to come out as silence.
    EXPECT_EQ(AudioMixer::Limit(std::numeric_limits<float>::quiet_NaN()), 0.f);
    EXPECT_FLOAT_EQ(AudioMixer::Limit(std::numeric_limits<float>::infinity()), 1.f);
}

TEST_F(MixerTest, ClipEndsAfterItsLastSample) {
    auto clip = Ramp(100);
    const VoiceId voice = m_mixer.Play(clip);
    // The buffer outlasts the clip by 50 samples, which must be written as zeros.
    const auto out = Mix(150);
    EXPECT_FLOAT_EQ(out[99], 0.099f);
    for (size_t i = 100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.f) << i;
    EXPECT_FALSE(m_mixer.IsActive(voice));
}

TEST_F(MixerTest, ClipEndingWithTheBufferIsDoneAtOnce) {
    const VoiceId voice = m_mixer.Play(Ramp(100));
    // The last sample is read by the last frame of the buffer. The voice must end here and not one
    // buffer later, when it would have nothing left to play.
    Mix(100);
    EXPECT_FALSE(m_mixer.IsActive(voice));
}

TEST_F(MixerTest, LoopWrapsToTheStart) {
    const VoiceId voice = m_mixer.Play(Ramp(100), VoiceSettings {.loop = true});
    // Two and a half rounds of the clip: frame 249 is at position 249 - 200 = 49.
    const auto out = Mix(250);
    EXPECT_FLOAT_EQ(out[99], 0.099f);
    EXPECT_FLOAT_EQ(out[100], 0.f);
    EXPECT_FLOAT_EQ(out[249], 0.049f);
    EXPECT_TRUE(m_mixer.IsActive(voice));
    // The voice stands at position 50. With looping off it plays 50 to 99 as rest[0] to rest[49],
    // then falls silent and ends.
    m_mixer.SetLoop(voice, false);
    const auto rest = Mix(100);
    EXPECT_FLOAT_EQ(rest[49], 0.099f);
    EXPECT_EQ(rest[50], 0.f);
    EXPECT_FALSE(m_mixer.IsActive(voice));
}

// ------------------------------------------------------------------------------------------------ unheard output

struct AdvanceCase {
    const char* name;
    VoiceSettings settings;
    size_t clipLength;
    std::vector<int> buffers;   // lengths of the buffers moved past, in turn
};

class MixerAdvance : public ::testing::TestWithParam<AdvanceCase> {};

// Moving past output nobody hears must keep every voice where mixing would have left it: it ends in the same
// buffer, and once mixing resumes it sounds from the same place.
TEST_P(MixerAdvance, LeavesVoicesWhereMixingWould) {
    const AdvanceCase& c = GetParam();
    AudioMixer mixed, advanced;
    const auto clip = Ramp(c.clipLength);
    const VoiceId a = mixed.Play(clip, c.settings);
    const VoiceId b = advanced.Play(clip, c.settings);
    std::vector<float> out;
    for (size_t i = 0; i < c.buffers.size(); ++i) {
        out.resize(static_cast<size_t>(c.buffers[i]));
        mixed.Mix(out.data(), c.buffers[i]);
        advanced.Advance(c.buffers[i]);
        ASSERT_EQ(mixed.IsActive(a), advanced.IsActive(b)) << "after buffer " << i;
    }
    // Activity alone would miss a voice that is slightly out of place. The comparison is exact, so
    // the fractional part of a pitched position has to agree as well.
    std::vector<float> heard(64), heardToo(64);
    mixed.Mix(heard.data(), 64);
    advanced.Mix(heardToo.data(), 64);
    EXPECT_EQ(heard, heardToo);
}

// The first case stops one sample short, at 999, so that the buffer of 1 must end the voice. The
// slow loop stands near 99.0 after 330 frames and near 99.9 after 3 more, between the last sample
// and the first, and wraps on the next.
INSTANTIATE_TEST_SUITE_P(Mixer, MixerAdvance, ::testing::Values(
    AdvanceCase {"one_shot_ends_in_the_same_buffer", {}, 1000, {300, 300, 300, 99, 1, 5}},
    AdvanceCase {"one_shot_ending_with_a_buffer", {}, 600, {300, 300, 10}},
    AdvanceCase {"pitched_one_shot", {.pitch = 1.37f}, 1000, {200, 200, 200, 200, 200}},
    AdvanceCase {"loop_wraps_many_times", {.loop = true}, 100, {250, 799, 1, 4000}},
    AdvanceCase {"pitched_loop", {.pitch = 2.71f, .loop = true}, 333, {800, 801, 799, 48000}},
    AdvanceCase {"slow_loop_across_its_end", {.pitch = 0.3f, .loop = true}, 100, {330, 3, 1}},
    AdvanceCase {"paused_voice_waits", {.paused = true}, 100, {800, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop sent while nobody listens still ends the voice and frees its slot.
TEST(MixerAdvanceRequests, StopsAndSettingsAreAppliedUnheard) {
    AudioMixer mixer;
    const VoiceId loop = mixer.Play(Ramp(100), VoiceSettings {.loop = true});
    const VoiceId paused = mixer.Play(Ramp(100), VoiceSettings {.paused = true});
    // 800 frames would finish the 100-sample clip eight times over, so the paused voice is left
    // only if pausing really holds it.
    mixer.Advance(800);
    mixer.Stop(loop);
    mixer.SetPaused(paused, false);
    mixer.Advance(800);
    mixer.Collect();
    EXPECT_FALSE(mixer.IsActive(loop));
    EXPECT_FALSE(mixer.IsActive(paused)) << "unpaused, it played to its end";
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

struct PitchCase {
    const char* name;
    float pitch;
    std::vector<float> expected;   // the first samples, in clip positions (i / 1000)
    int activeFrames;              // how long a 1000-sample clip lasts
};

class MixerPitch : public MixerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MixerPitch, ResamplesTheClip) {
    const VoiceId voice = m_mixer.Play(Ramp(1000), VoiceSettings {.pitch = GetParam().pitch});
    const auto head = Mix(static_cast<int>(GetParam().expected.size()));
    for (size_t i = 0; i < head.size(); ++i) EXPECT_NEAR(head[i], GetParam().expected[i], 1e-6f) << i;
    // Stops one frame short of the end. At pitch 2 that is 3 + 496 = 499 frames, position 998,
    // still inside the clip; the single frame after it moves to 1000 and ends the voice.
    Mix(GetParam().activeFrames - static_cast<int>(head.size()) - 1);
    EXPECT_TRUE(m_mixer.IsActive(voice));
    Mix(1);
    EXPECT_FALSE(m_mixer.IsActive(voice));
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerPitch, ::testing::Values(
    PitchCase {"same", 1.f, {0.f, 0.001f, 0.002f}, 1000},
    PitchCase {"octave_up", 2.f, {0.f, 0.002f, 0.004f}, 500},
    PitchCase {"octave_down_interpolates", 0.5f, {0.f, 0.0005f, 0.001f, 0.0015f}, 2000},
    PitchCase {"fifth_up", 1.5f, {0.f, 0.0015f, 0.003f}, 667}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, PitchChangesWhilePlaying) {
    const VoiceId voice = m_mixer.Play(Ramp(1000));
    Mix(10);
    // The new pitch changes the step, not the position: the next sample is still number 10, and
    // the one after it is 10 + 3.
    m_mixer.SetPitch(voice, 3.f);
    const auto out = Mix(2);
    EXPECT_NEAR(out[0], 0.010f, 1e-6f);
    EXPECT_NEAR(out[1], 0.013f, 1e-6f);
}

TEST_F(MixerTest, StopSilencesAtOnceAndFreesTheVoice) {
    auto clip = Constant(0.5f, 100000);
    std::weak_ptr<const AudioClip> watch = clip;
    // Moving the clip in gives up the test's own reference, so the weak pointer expires exactly
    // when the last reference on the mixer's side goes.
    const VoiceId voice = m_mixer.Play(std::move(clip), VoiceSettings {.loop = true});
    Mix(10);
    m_mixer.Stop(voice);
    EXPECT_FALSE(m_mixer.IsActive(voice)) << "inactive as soon as it is asked to stop";
    EXPECT_FALSE(watch.expired()) << "the mixer may still be reading it";
    EXPECT_EQ(Mix(10), std::vector<float>(10, 0.f));
    EXPECT_TRUE(watch.expired()) << "released once the mixer let go";
    EXPECT_EQ(m_mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, PauseKeepsThePosition) {
    const VoiceId voice = m_mixer.Play(Ramp(1000));
    // Samples 0 to 4 are played, so the voice must resume at 5 however long the pause lasts.
    Mix(5);
    m_mixer.SetPaused(voice, true);
    EXPECT_EQ(Mix(50), std::vector<float>(50, 0.f));
    EXPECT_TRUE(m_mixer.IsActive(voice)) << "a paused voice is still active";
    m_mixer.SetPaused(voice, false);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.005f);
}

TEST_F(MixerTest, VolumeChangesWhilePlaying) {
    const VoiceId voice = m_mixer.Play(Constant(0.8f, 1000));
    m_mixer.SetVolume(voice, 0.25f);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f);
}

TEST_F(MixerTest, StaleIdDoesNotReachTheSlotsNextVoice) {
    const VoiceId first = m_mixer.Play(Constant(0.1f, 10));
    // The 10-sample clip ends within 20 frames and its slot is freed, ready for the next Play.
    Mix(20);
    const VoiceId second = m_mixer.Play(Constant(0.2f, 1000));
    // Without the shared slot the calls below would prove nothing: the old id has to be turned
    // away although it names the slot now in use.
    ASSERT_EQ(second.slot1, first.slot1) << "the freed slot is reused";
    m_mixer.Stop(first);
    m_mixer.SetVolume(first, 0.f);
    EXPECT_TRUE(m_mixer.IsActive(second));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f);
}

TEST_F(MixerTest, RefusesWhenEveryVoiceIsBusy) {
    auto clip = Constant(0.f, 1000);
    // One clip can feed any number of voices at once, so sharing it is enough to fill every slot.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(m_mixer.Play(clip));
    EXPECT_FALSE(m_mixer.Play(clip));
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "all 64 voices are busy"));
    EXPECT_FALSE(m_mixer.Play(std::make_shared<AudioClip>())) << "an empty clip never takes a voice";
    Mix(1000);
    EXPECT_TRUE(m_mixer.Play(clip)) << "voices come back once their clips end";
}

TEST_F(MixerTest, FullRequestQueueDropsWithAWarning) {
    const VoiceId voice = m_mixer.Play(Constant(0.5f, 100000));
    // Nothing is mixed during the loop, so the queue only fills. Every request carries the same
    // volume, so it does not matter which ones are dropped.
    for (size_t i = 0; i < AudioMixer::kQueueCapacity; ++i) m_mixer.SetVolume(voice, 0.5f);
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "queue is full"));
    Mix(1);
    m_mixer.SetVolume(voice, 0.25f);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.125f) << "the queue drains with each mix";
}

// Mix on its own thread while the game thread plays, stops and collects: clips must stay alive while read
// (AddressSanitizer reports it otherwise) and every voice must come back.
TEST_F(MixerTest, AudioThreadAndGameThreadTogether) {
    std::atomic<bool> running {true};
    std::thread audio([&] {
        std::vector<float> buffer(256);
        while (running.load()) m_mixer.Mix(buffer.data(), 256);
    });
    std::vector<VoiceId> loops;
    int played = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool loop = i % 5 == 0;
        // Lengths run from 64 to 363 samples and pitches from 0.5 to 3.5, so voices keep ending at
        // different points of the 256-frame buffers.
        const VoiceId v = m_mixer.Play(Constant(0.01f, 64 + static_cast<size_t>(i % 300)),
                                       VoiceSettings {.pitch = 0.5f + (i % 7) * 0.5f, .loop = loop});
        // Play may refuse when the audio thread falls behind, so successes are counted and only a
        // minimum is asked for at the end.
        played += static_cast<bool>(v);
        if (loop) loops.push_back(v);
        if (i % 3 == 0) m_mixer.Stop(v);
        // Loops do not end by themselves. Stopping the oldest beyond 20 keeps them from taking up
        // every voice.
        if (loops.size() > 20) {
            m_mixer.Stop(loops.front());
            loops.erase(loops.begin());
        }
        m_mixer.Collect();
        if (i % 50 == 0) std::this_thread::yield();
    }
    for (VoiceId v : loops) m_mixer.Stop(v);
    running = false;
    // The thread has to be gone before the fixture mixes, so that only one thread is ever inside
    // Mix. The mix below also applies stops that were still queued.
    audio.join();
    Mix(48000);   // longer than any clip at the lowest pitch
    EXPECT_GT(played, 1000);
    EXPECT_EQ(m_mixer.ActiveVoices(), 0);
    // Filling every slot again shows that none was lost along the way.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(m_mixer.Play(Constant(0.f, 10))) << i;
}

}  // namespace
}  // namespace engine

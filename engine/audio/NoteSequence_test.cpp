/*
 * Measures rendered sequences by pitch and loudness over windows of samples, then checks how
 * sequences load from JSON content. The rendering tests start from the Sine helper and adjust its
 * tracks where needed, so a window can be worked out from the notes' beats, the gate and the
 * decay. The content tests share a fixture that registers the audio types first. The table of
 * faulty values then compares whole error messages, so a change of wording or of the order of
 * checks in NoteSequence::Check can show up here.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NoteSequence.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/Waveform.h"

#include <cmath>

namespace engine {
namespace {

// Windows and expected lengths are counted in this rate, so it has to equal
// AudioClip::kSampleRate, at which the sequence is rendered.
constexpr size_t kRate = 48000;

// One sine voice with a short decay, at 60 beats per minute: a beat is a second.
NoteSequence Sine(std::string notes, float beats = 0.f, bool loop = false, float decay = 0.05f) {
    NoteSequence sequence;
    sequence.tempo = 60.f;
    sequence.beats = beats;
    sequence.loop = loop;
    NoteTrack track;
    track.instrument.wave = SynthWave::Sine;
    track.instrument.decay = decay;
    // Half of each note is held, so every note is followed by a gap in which silence can be
    // measured: a one-beat note is held for 0.5 s and has faded by 0.55 s with the default decay.
    track.gate = 0.5f;
    track.notes = {std::move(notes)};
    sequence.tracks.push_back(track);
    return sequence;
}

TEST(NoteSequenceRender, NotesSoundAtTheirBeatsWithTheirPitches) {
    // The notes start at 0, 2 and 2.5 s. The half-beat ones are held for 0.25 s, which is why
    // their pitch is measured over a quarter of a second only.
    const NoteSequence sequence = Sine("A4 r A5:0.5 E5:0.5 r:2");
    ASSERT_EQ(sequence.Check(), std::nullopt);
    const auto samples = sequence.Render();
    EXPECT_EQ(samples.size(), 5 * kRate) << "five beats, the trailing rest included";
    EXPECT_NEAR(Pitch(samples, 0, kRate / 2), 440.f, 8.f);
    EXPECT_LT(Rms(samples, kRate * 6 / 10, 2 * kRate), 1e-4f) << "held for half the beat, then a 0.05 s decay";
    EXPECT_NEAR(Pitch(samples, 2 * kRate, 2 * kRate + kRate / 4), 880.f, 12.f);
    EXPECT_NEAR(Pitch(samples, 2 * kRate + kRate / 2, 2 * kRate + kRate * 3 / 4), 659.3f, 12.f);
    // E5 ends at 2.5 + 0.25 + 0.05 = 2.8 s. The window opens at 3.1 s to let the offset filter
    // settle as well.
    EXPECT_LT(Rms(samples, 3 * kRate + kRate / 10, 5 * kRate), 1e-4f);
    // Rendering is const and keeps nothing between calls, so a second call has to give the very
    // same samples.
    EXPECT_EQ(samples, sequence.Render());
}

// C# is semitone 0 + 1 and Db is 2 - 1, so both become the same pitch number and the same
// frequency, about 554 Hz.
TEST(NoteSequenceRender, TracksAreMixedAndSharpsAndFlatsMeetOnOnePitch) {
    NoteSequence sequence = Sine("C#5:2");
    sequence.tracks.push_back(sequence.tracks[0]);
    sequence.tracks[1].notes = {"Db5:2"};
    ASSERT_EQ(sequence.Check(), std::nullopt);
    const auto both = sequence.Render();
    sequence.tracks.pop_back();
    const auto one = sequence.Render();
    ASSERT_EQ(both.size(), one.size());
    // Each voice starts at phase 0, so equal pitches add sample by sample. The offset filter is
    // linear and keeps the factor of two; it would be lost if the mix reached the clamp at 1.
    EXPECT_NEAR(Rms(both, 0, kRate), 2.f * Rms(one, 0, kRate), 1e-3f) << "the same pitch in phase doubles";
}

TEST(NoteSequenceRender, LoopIsExactlyItsBeatsAndTheLastTailWrapsToTheStart) {
    // The last note is held for half a beat and decays for 1 s, half a second past the loop's end.
    const NoteSequence looped = Sine("r:3 G4", 4.f, true, 1.f);
    ASSERT_EQ(looped.Check(), std::nullopt);
    const auto loop = looped.Render();
    ASSERT_EQ(loop.size(), 4 * kRate);
    EXPECT_GT(Rms(loop, 0, kRate / 10), 0.05f) << "the tail rings on at the start";
    // The tail that wrapped round has faded by 0.5 s and G4 starts at 3 s, so the part between is
    // silent.
    EXPECT_LT(Rms(loop, kRate, 3 * kRate), 1e-4f);
    // Across the seam the wave continues: no jump bigger than the steps inside the clip.
    float largestStep = 0.f;
    for (size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
    // The step from the last sample to the first is the one the loop above cannot see, yet it is
    // heard at each repeat.
    EXPECT_LE(std::fabs(loop.front() - loop.back()), largestStep * 1.01f);

    const auto once = Sine("r:3 G4", 4.f, false, 1.f).Render();
    // G4 starts at 3 s, is held to 3.5 s and fades until 4.5 s, half a second more than the four
    // beats.
    EXPECT_EQ(once.size(), 4 * kRate + kRate / 2) << "without looping the tail extends the clip";
    // Without a loop the offset filter starts from zero and gets only zeros until the first note,
    // so the start is silent.
    EXPECT_LT(Rms(once, 0, kRate / 10), 1e-6f);
}

// A square of duty 0.25 sits three quarters of its time low: summed as it is, a held note is off-centre by half its
// level. The rendered music is centred, looped or not.
TEST(NoteSequenceRender, UnevenSquaresLeaveNoOffset) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        // C4 is held for 1.8 s and E4 for 0.9 s. Unfiltered, the mean would be about half the
        // level times 2.7 / 4, or 0.17 at a level of 0.5, far above the limit below.
        NoteSequence sequence = Sine("C4:2 r E4:1", 4.f, loop, 0.05f);
        sequence.tracks[0].instrument.wave = SynthWave::Square;
        sequence.tracks[0].instrument.duty = 0.25f;
        sequence.tracks[0].gate = 0.9f;
        ASSERT_EQ(sequence.Check(), std::nullopt);
        const auto samples = sequence.Render();
        double sum = 0;
        for (float s : samples) sum += s;
        const double mean = sum / static_cast<double>(samples.size());
        EXPECT_LT(std::fabs(mean), 2e-3) << "of a note level of 0.5";
        // A render of pure silence would also have a mean of zero; this rules it out.
        EXPECT_GT(Rms(samples, 0, kRate), 0.2f) << "the notes themselves are kept";
    }
}

class NoteContent : public TestWorld {
protected:
    // The types have to be registered before a test adds content that names "AudioClip".
    NoteContent() { RegisterAudioDataTypes(Content()); }
};

TEST_F(NoteContent, ClipFromNotesIsRenderedWhenContentLoads) {
    AddContent("music/theme", R"({"data": "AudioClip", "values": {"notes": {"tempo": 120, "beats": 4, "loop": true,
        "tracks": [{"instrument": {"wave": "Square", "duty": 0.25, "decay": 0.1, "volume": 0.2}, "notes": ["C5 E5", "G5 C6"]},
                   {"instrument": {"wave": "Triangle", "volume": 0.3}, "notes": ["C3:2 G2:2"], "gate": 0.8}]}}})");
    const auto clip = Content().Find<AudioClip>("music/theme");
    ASSERT_TRUE(clip);
    // Both tracks add up to exactly four beats, which Check accepts: only a track longer than
    // `beats` is refused. Four beats of half a second make 96000 samples.
    EXPECT_EQ(clip->Length(), 2 * kRate) << "four beats at 120 per minute";
    ASSERT_TRUE(clip->Notes().has_value());
    EXPECT_EQ(clip->Notes()->tracks.size(), 2u);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The values are a JSON object put in as it stands, and the error is the complete expected text.
struct BadNotesCase {
    const char* name;
    const char* values;
    const char* error;
};

class NoteContentError : public NoteContent, public ::testing::WithParamInterface<BadNotesCase> {};

TEST_P(NoteContentError, NamesTheFieldAndWhatWasExpected) {
    const std::string json = std::string(R"({"data": "AudioClip", "values": )") + GetParam().values + "}";
    // The field path of the Fault follows "/values/notes/" in the message, so these cases also pin
    // down how nested paths are built.
    EXPECT_EQ(ContentErrorOf("music/bad", json), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteContentError, ::testing::Values(
    BadNotesCase {"unknown_note", R"({"notes": {"tracks": [{"notes": ["C4 D4", "E4 H4"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes/1: note 2 \"H4\": expected a note name A-G, an optional "
                  "# or b and an octave 1-8 (\"F#4:0.5\"), or r for a rest"},
    BadNotesCase {"octave_out_of_range", R"({"notes": {"tracks": [{"notes": ["C9"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes/0: note 1 \"C9\": expected a note name A-G, an optional "
                  "# or b and an octave 1-8 (\"F#4:0.5\"), or r for a rest"},
    BadNotesCase {"length_not_a_number", R"({"notes": {"tracks": [{"notes": ["C4:x"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes/0: note 1 \"C4:x\": expected a length of 0.015625 to 16 "
                  "beats after ':'"},
    BadNotesCase {"length_too_long", R"({"notes": {"tracks": [{"notes": ["C4:32"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes/0: note 1 \"C4:32\": expected a length of 0.015625 to "
                  "16 beats after ':'"},
    BadNotesCase {"held_longer_than_the_voice_allows", R"({"notes": {"tempo": 30, "tracks": [{"notes": ["C4:16"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes/0: note 1 \"C4:16\": sustain: expected 0 to 5 seconds, "
                  "got 28.8"},
    BadNotesCase {"track_longer_than_the_loop", R"({"notes": {"beats": 2, "tracks": [{"notes": ["C4 D4 E4"]}]}})",
                  "music/bad.json: /values/notes/tracks/0/notes: expected notes within the sequence's 2 beats, got 3"},
    BadNotesCase {"instrument_out_of_range",
                  R"({"notes": {"tracks": [{"notes": ["C4"], "instrument": {"volume": 2}}]}})",
                  "music/bad.json: /values/notes/tracks/0/instrument/volume: expected 0 to 1, got 2"},
    BadNotesCase {"no_tracks", R"({"notes": {"tracks": []}})",
                  "music/bad.json: /values/notes/tracks: expected 1 to 16 tracks, got 0"},
    BadNotesCase {"only_rests", R"({"notes": {"tracks": [{"notes": ["r r:2"]}]}})",
                  "music/bad.json: /values/notes/tracks: expected at least one note"},
    BadNotesCase {"tempo_out_of_range", R"({"notes": {"tempo": 1000, "tracks": [{"notes": ["C4"]}]}})",
                  "music/bad.json: /values/notes/tempo: expected 30 to 300 beats per minute, got 1000"},
    BadNotesCase {"too_long", R"({"notes": {"tempo": 60, "beats": 100, "tracks": [{"notes": ["C4"]}]}})",
                  "music/bad.json: /values/notes/beats: expected at most 60 seconds of music, got 100"},
    BadNotesCase {"synth_and_notes", R"({"synth": {}, "notes": {"tracks": [{"notes": ["C4"]}]}})",
                  "music/bad.json: /values/notes: expected either synth or notes, not both"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

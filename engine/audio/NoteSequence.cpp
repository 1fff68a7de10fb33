#include "engine/audio/NoteSequence.h"

#include "engine/app/FromChars.h"
#include "engine/audio/AudioClip.h"

#include "engine/content/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {
constexpr int kNoteRate = AudioClip::kSampleRate;
constexpr size_t kMaxLineText = 4096;   // characters of one line of notes
constexpr float kMinNoteBeats = 1.f / 64.f;
constexpr float kMaxNoteBeats = 16.f;
// The pole of the offset filter: a high-pass at about 10 Hz, far below any note.
constexpr float kOffsetPole = 0.99869f;

struct Note {
    double beat;     // start, in beats from the sequence's start
    double length;   // beats
    float hz;        // 0 for a rest
    std::string_view token;
    size_t line;     // where it is written: the line and its place in the line, from 1
    size_t number;
};

struct ParsedTrack {
    std::vector<Note> notes;
    double beats = 0;   // the track's whole length
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The pitch of "C4", "F#5", "Bb3" (A4 = 440 Hz), or none.
std::optional<float> PitchOf(std::string_view pitch) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (pitch.size() < 2 || pitch.size() > 3 || pitch[0] < 'A' || pitch[0] > 'G') return std::nullopt;
    int semitone = kSemitone[pitch[0] - 'A'];
    size_t at = 1;
    if (pitch.size() == 3) {
        if (pitch[1] == '#') ++semitone;
        else if (pitch[1] == 'b') --semitone;
        else return std::nullopt;
        at = 2;
    }
    const char octave = pitch[at];
    if (octave < '1' || octave > '8') return std::nullopt;
    const int midi = 12 * (octave - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

// Reads a track's notes; an error names the line, the note in it and what was expected.
struct ParseError {
    size_t line;
    std::string expected;
};

std::optional<ParseError> Parse(const NoteTrack& track, ParsedTrack& out) {
    double beat = 0;
    for (size_t line = 0; line < track.notes.size(); ++line) {
        const std::string& text = track.notes[line];
        if (text.size() > kMaxLineText) {
            return ParseError {line, fmt::format("expected at most {} characters in a line", kMaxLineText)};
        }
        size_t number = 0;
        size_t i = 0;
        while (i < text.size()) {
            if (IsSpace(text[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && !IsSpace(text[end])) ++end;
            const std::string_view token(text.data() + i, end - i);
            i = end;
            ++number;
            if (out.notes.size() == NoteSequence::kMaxNotesPerTrack) {
                return ParseError {line, fmt::format("expected at most {} notes in a track",
                                                     NoteSequence::kMaxNotesPerTrack)};
            }

            std::string_view pitch = token;
            double length = track.step;
            if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
                pitch = token.substr(0, colon);
                const std::string_view digits = token.substr(colon + 1);
                const auto [rest, error] = FromChars(digits.data(), digits.data() + digits.size(), length);
                if (error != std::errc() || rest != digits.data() + digits.size() || !(length >= kMinNoteBeats) ||
                    !(length <= kMaxNoteBeats)) {
                    return ParseError {line, fmt::format("note {} \"{}\": expected a length of {:g} to {:g} beats "
                                                         "after ':'",
                                                         number, token, kMinNoteBeats, kMaxNoteBeats)};
                }
            }
            float hz = 0.f;
            if (pitch != "r") {
                const auto found = PitchOf(pitch);
                if (!found) {
                    return ParseError {line, fmt::format("note {} \"{}\": expected a note name A-G, an optional # "
                                                         "or b and an octave 1-8 (\"F#4:0.5\"), or r for a rest",
                                                         number, token)};
                }
                hz = *found;
            }
            out.notes.push_back(Note {beat, length, hz, token, line, number});
            beat += length;
        }
    }
    out.beats = beat;
    return std::nullopt;
}

// The voice of one note: the instrument at the note's pitch, held for the gated part of its length.
SynthSound VoiceFor(const NoteTrack& track, const Note& note, double secondsPerBeat) {
    SynthSound voice = track.instrument;
    voice.frequency = note.hz;
    const auto held = static_cast<float>(note.length * secondsPerBeat * track.gate);
    voice.attack = std::min(voice.attack, held);
    voice.sustain = held - voice.attack;
    return voice;
}

std::optional<std::string> OutOfRange(float value, float min, float max, const char* unit) {
    if (value >= min && value <= max) return std::nullopt;
    return fmt::format("expected {:g} to {:g}{}, got {:g}", min, max, unit, value);
}
// Squares of uneven duty and notes that start off-centre leave the sum off-centre: a DC offset that wastes
// headroom and thumps when the music starts or stops. A one-pole high-pass takes it out. A loop is filtered as it
// repeats: the first pass settles the filter at the loop's own end, the second is kept, so the seam stays smooth.
void RemoveOffset(std::vector<float>& samples, bool loop) {
    float input = 0.f, output = 0.f;
    const auto pass = [&](bool keep) {
        for (float& s : samples) {
            output = s - input + kOffsetPole * output;
            input = s;
            if (keep) s = output;
        }
    };
    if (loop) pass(false);
    pass(true);
}

}  // namespace

void NoteTrack::Describe(Fields<NoteTrack>& f) {
    f("instrument", &NoteTrack::instrument)("notes", &NoteTrack::notes)("step", &NoteTrack::step)(
        "gate", &NoteTrack::gate);
}

void NoteSequence::Describe(Fields<NoteSequence>& f) {
    f("tempo", &NoteSequence::tempo)("beats", &NoteSequence::beats)("loop", &NoteSequence::loop)(
        "tracks", &NoteSequence::tracks);
}

std::optional<NoteSequence::Fault> NoteSequence::Check() const {
    if (auto e = OutOfRange(tempo, 30.f, 300.f, " beats per minute")) return Fault {"tempo", *e};
    if (auto e = OutOfRange(beats, 0.f, 256.f, " beats")) return Fault {"beats", *e};
    if (tracks.empty() || tracks.size() > kMaxTracks) {
        return Fault {"tracks", fmt::format("expected 1 to {} tracks, got {}", kMaxTracks, tracks.size())};
    }
    const double secondsPerBeat = 60.0 / tempo;
    double longest = 0;
    bool anyNote = false;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const NoteTrack& track = tracks[t];
        const std::string at = fmt::format("tracks/{}/", t);
        if (auto fault = track.instrument.Check()) return Fault {at + "instrument/" + fault->field, fault->expected};
        if (auto e = OutOfRange(track.step, kMinNoteBeats, kMaxNoteBeats, " beats")) return Fault {at + "step", *e};
        if (auto e = OutOfRange(track.gate, 0.05f, 1.f, "")) return Fault {at + "gate", *e};
        ParsedTrack parsed;
        if (auto e = Parse(track, parsed)) return Fault {fmt::format("{}notes/{}", at, e->line), e->expected};
        for (const Note& note : parsed.notes) {
            if (note.hz == 0.f) continue;
            anyNote = true;
            if (auto fault = VoiceFor(track, note, secondsPerBeat).Check()) {
                return Fault {fmt::format("{}notes/{}", at, note.line),
                              fmt::format("note {} \"{}\": {}: {}", note.number, note.token, fault->field,
                                          fault->expected)};
            }
        }
        if (beats > 0.f && parsed.beats > beats + 1e-6) {
            return Fault {at + "notes", fmt::format("expected notes within the sequence's {:g} beats, got {:g}", beats,
                                                    parsed.beats)};
        }
        longest = std::max(longest, parsed.beats);
    }
    if (!anyNote) return Fault {"tracks", "expected at least one note"};
    const double seconds = (beats > 0.f ? beats : longest) * secondsPerBeat;
    if (seconds > kMaxSeconds) {
        return Fault {"beats", fmt::format("expected at most {:g} seconds of music, got {:g}", kMaxSeconds, seconds)};
    }
    return std::nullopt;
}

std::vector<float> NoteSequence::Render() const {
    const double secondsPerBeat = 60.0 / tempo;
    std::vector<ParsedTrack> parsed(tracks.size());
    double longest = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        Parse(tracks[t], parsed[t]);
        longest = std::max(longest, parsed[t].beats);
    }
    const double lengthBeats = beats > 0.f ? beats : longest;
    const auto length = static_cast<size_t>(std::max(1L, std::lround(lengthBeats * secondsPerBeat * kNoteRate)));

    std::vector<float> out(length, 0.f);
    for (size_t t = 0; t < tracks.size(); ++t) {
        for (const Note& note : parsed[t].notes) {
            if (note.hz == 0.f) continue;
            const std::vector<float> voice = VoiceFor(tracks[t], note, secondsPerBeat).Render();
            const auto start = static_cast<size_t>(std::lround(note.beat * secondsPerBeat * kNoteRate));
            if (loop) {
                // A tail past the end rings on at the start: the join of two repeats sounds like the inside.
                for (size_t k = 0; k < voice.size(); ++k) out[(start + k) % length] += voice[k];
            } else {
                if (start + voice.size() > out.size()) out.resize(start + voice.size(), 0.f);
                for (size_t k = 0; k < voice.size(); ++k) out[start + k] += voice[k];
            }
        }
    }
    RemoveOffset(out, loop);
    for (float& s : out) s = std::clamp(s, -1.f, 1.f);
    return out;
}

}  // namespace engine

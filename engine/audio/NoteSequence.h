#pragma once
// A short piece of music written as notes and rendered once into samples: a tempo, a length in beats and a few
// tracks, each a line of notes played by one synthesiser voice (its wave, envelope and filters; each note sets
// the pitch and how long the voice is held).
//
//   {"tempo": 120, "beats": 8, "loop": true, "tracks": [
//       {"instrument": {"wave": "Square", "duty": 0.25, "decay": 0.1, "volume": 0.2}, "notes": ["C5 E5 G5:2", "r:4"]}]}
//
// A track's notes are lines (a bar each, say) played one after the other. A note is a name A-G, an optional '#' or 'b', an octave 1-8 and an optional ":beats" (default: the track's
// step); "r" is a rest. A loop is exactly `beats` long and the tails of notes still sounding at its end continue
// at its start, so it repeats without a seam; a sequence that does not loop lasts until its last tail has faded.

#include "engine/audio/SynthSound.h"
#include "engine/content/FieldsFwd.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NoteTrack {
    static void Describe(Fields<NoteTrack>& f);

    SynthSound instrument;   // every note's voice; its frequency and sustain are set by the note
    std::vector<std::string> notes;   // lines of notes, see above
    float step = 1.f;        // beats, 1/64..16: the length of a note written without one
    float gate = 0.9f;       // 0.05..1: the part of a note's length the voice is held before its decay
};

struct NoteSequence {
    static constexpr float kMaxSeconds = 60.f;
    static constexpr size_t kMaxTracks = 16;
    static constexpr size_t kMaxNotesPerTrack = 1024;

    static void Describe(Fields<NoteSequence>& f);

    float tempo = 120.f;   // beats per minute, 30..300
    float beats = 0.f;     // 0..256: the length; 0 takes the longest track's
    bool loop = false;
    std::vector<NoteTrack> tracks;   // 1..16

    struct Fault {
        std::string field;   // path below the sequence as named in content ("tracks/1/notes")
        std::string expected;
    };
    // The first problem (a value out of range, a note that does not parse or does not fit), or none.
    std::optional<Fault> Check() const;

    // Mono samples at 48 kHz, each in -1..1. The sequence must pass Check.
    std::vector<float> Render() const;
};

}  // namespace engine

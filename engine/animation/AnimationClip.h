#pragma once
// A clip: keyframed local position, rotation and scale of named parts, each found by its path below the animated
// object ("Torso/ArmR"). A data asset:
//
//   {"data": "AnimationClip", "values": {"length": 0.6, "loop": false, "tracks": [
//       {"path": "Torso/ArmR", "rotation": [[0, [0, 0, 0]], [0.3, [-100, 0, 0]], [0.6, [0, 0, 0]]]},
//       {"path": "Torso", "position": [[0, [0, 1, 0]], [0.3, [0, 0.9, 0]]]}],
//     "events": [{"time": 0.3, "name": "swing_hit"}]}}
//
// Keys are [seconds, [x, y, z]]; rotations are Euler degrees like every rotation in content, and turn the short
// way between neighbouring keys (split a turn of more than 180 degrees into several keys). Values are linear
// between keys and held before the first and after the last. Events name moments of the clip (a foot touching the
// ground) that the Animator reports as it plays past them.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodeContext;

struct VectorKey {
    float time = 0.f;
    Vector3 value{0.f};
};

struct AnimationTrack {
    static void Describe(Fields<AnimationTrack>& f);
    std::string path;                  // from the animated object; "" is the object itself
    std::vector<VectorKey> position;   // local position, metres
    std::vector<VectorKey> rotation;   // local rotation, Euler degrees
    std::vector<VectorKey> scale;      // local scale
};

struct AnimationEvent {
    static void Describe(Fields<AnimationEvent>& f);
    float time = 0.f;   // seconds into the clip
    std::string name;   // what listeners wait for ("footstep")
};

enum AnimatedChannel : uint8_t { kChannelPosition = 1, kChannelRotation = 2, kChannelScale = 4 };

class AnimationClip {
public:
    static void Describe(Fields<AnimationClip>& f);
    float length = 1.f;   // seconds
    bool loop = true;     // wraps round at the end; otherwise holds the last pose
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;   // in time order

    // Checks the keys and builds the sampling tables; called by the content library after decoding.
    void Link(DecodeContext& context);

    // Sampling (after Link). `time` is seconds into the clip, already wrapped or clamped by the caller.
    size_t TrackCount() const { return m_tracks.size(); }
    uint8_t Channels(size_t track) const { return m_tracks[track].channels; }
    Vector3 SamplePosition(size_t track, float time) const { return SampleVector(m_tracks[track].position, time); }
    Vector3 SampleScale(size_t track, float time) const { return SampleVector(m_tracks[track].scale, time); }
    Quaternion SampleRotation(size_t track, float time) const;

private:
    struct Span {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct Compiled {
        Span position, rotation, scale;
        uint8_t channels = 0;
    };
    // Where `time` falls among a span's keys: the key before it and how far towards the next (0..1).
    uint32_t Locate(const Span& span, float time, float& blend) const;
    Vector3 SampleVector(const Span& span, float time) const;
    Span Append(const std::vector<VectorKey>& keys, bool isRotation);

    std::vector<Compiled> m_tracks;
    std::vector<float> m_times;           // every channel's key times, one span after another
    std::vector<Vector3> m_vectors;       // position and scale values, parallel to m_times
    std::vector<Quaternion> m_rotations;  // rotation values, parallel to m_times
};

}  // namespace engine

/*
 * Decodes animation clips and turns their tracks into flat tables for sampling. Link runs after
 * decoding: it checks the length, events and keys, then has Append lay each channel's keys end to
 * end in three parallel arrays and remember the span they fill. Sampling finds a key and a blend
 * factor within a span through Locate, then mixes two neighbouring values. It reads the tables
 * alone, so a change to the decoded tracks shows only after another Link.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/content/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

// [seconds, [x, y, z]]
template <> struct Codec<VectorKey> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, VectorKey& key, DecodeContext& c) {
        if (!j.is_array() || j.size() != 2) c.Fail("expected a key [seconds, [x, y, z]]");
        {
            // This scope closes before the next one opens, so a fault in the value is reported
            // under index 1 and not as nested in index 0.
            DecodeContext::Scope s(c, size_t{0});
            Codec<float>::Decode(j[0], key.time, c);
        }
        DecodeContext::Scope s(c, size_t{1});
        Codec<Vector3>::Decode(j[1], key.value, c);
    }
    static Json Encode(const VectorKey& key) { return Json::array({key.time, Codec<Vector3>::Encode(key.value)}); }
};

void AnimationTrack::Describe(Fields<AnimationTrack>& f) {
    f("path", &AnimationTrack::path)
     ("position", &AnimationTrack::position)
     ("rotation", &AnimationTrack::rotation)
     ("scale", &AnimationTrack::scale);
}

void AnimationEvent::Describe(Fields<AnimationEvent>& f) {
    f("time", &AnimationEvent::time)("name", &AnimationEvent::name);
}

void AnimationClip::Describe(Fields<AnimationClip>& f) {
    f("length", &AnimationClip::length)("loop", &AnimationClip::loop)("tracks", &AnimationClip::tracks)
     ("events", &AnimationClip::events);
}

namespace {
constexpr float kMaxLength = 3600.f;

// Slerp without trigonometry: a normalised lerp whose parameter is bent to undo the speed-up a plain nlerp has
// in the middle of an arc. Within 0.1 degrees of slerp up to half a turn, at a fraction of its cost (sampling
// keys is most of an animator's frame).
Quaternion ArcLerp(const Quaternion& a, const Quaternion& b, float t) {
    const float cosine = glm::dot(a, b);
    const float d = std::fabs(cosine);
    const float ka = 1.0904f + d * (-3.2452f + d * (3.55645f - d * 1.43519f));
    const float kb = 0.848013f + d * (-1.06021f + d * 0.215638f);
    const float k = ka * (t - 0.5f) * (t - 0.5f) + kb;
    // The added term is zero at t = 0, 0.5 and 1, so the ends and the middle stay exact. For a
    // half turn (cosine 0) at t = 0.25, k is about 0.916 and bent about 0.293.
    const float bent = t + t * (t - 0.5f) * (t - 1.f) * k;
    // q and -q are the same rotation; a negative weight flips b to a's side, so the turn goes the
    // short way.
    return glm::normalize(a * (1.f - bent) + b * (cosine > 0.f ? bent : -bent));
}

void CheckKeys(const std::vector<VectorKey>& keys, float length, const char* channel, DecodeContext& c) {
    DecodeContext::Scope s(c, channel);
    for (size_t k = 0; k < keys.size(); ++k) {
        DecodeContext::Scope key(c, k);
        if (keys[k].time < 0.f || keys[k].time > length) {
            c.Fail(fmt::format("key time outside the clip's 0..{:g} s", length));
        }
        // Equal times are allowed and make a jump: with keys at 0, 0.3, 0.3 and 0.6, time 0.3
        // already gives the second of the pair.
        if (k > 0 && keys[k].time < keys[k - 1].time) c.Fail("key times must not decrease");
    }
}

void CheckEvents(const std::vector<AnimationEvent>& events, float length, DecodeContext& c) {
    DecodeContext::Scope list(c, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        DecodeContext::Scope item(c, i);
        if (events[i].name.empty()) c.Fail("an event needs a name");
        if (!(events[i].time >= 0.f && events[i].time <= length)) {
            c.Fail(fmt::format("event time outside the clip's 0..{:g} s", length));
        }
        if (i > 0 && events[i].time < events[i - 1].time) c.Fail("event times must not decrease");
    }
}
}  // namespace

void AnimationClip::Link(DecodeContext& c) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(length > 0.f && length <= kMaxLength)) {
        DecodeContext::Scope s(c, "length");
        c.Fail("expected a length above 0 and at most 3600 seconds");
    }
    CheckEvents(events, length, c);
    // Cleared first so that linking again rebuilds the tables instead of adding to them.
    m_tracks.clear();
    m_times.clear();
    m_vectors.clear();
    m_rotations.clear();
    std::unordered_set<std::string> paths;
    DecodeContext::Scope list(c, "tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        DecodeContext::Scope item(c, i);
        const AnimationTrack& track = tracks[i];
        if (!paths.insert(track.path).second) {
            DecodeContext::Scope s(c, "path");
            c.Fail("another track already animates \"" + track.path + "\"");
        }
        if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
            c.Fail("a track needs position, rotation or scale keys");
        }
        CheckKeys(track.position, length, "position", c);
        CheckKeys(track.rotation, length, "rotation", c);
        CheckKeys(track.scale, length, "scale", c);
        Compiled compiled;
        compiled.position = Append(track.position, false);
        compiled.rotation = Append(track.rotation, true);
        compiled.scale = Append(track.scale, false);
        // An empty channel gets no bit, and callers must test the bit before sampling: Locate on
        // an empty span returns an index that belongs to another channel or lies past the end.
        compiled.channels = (track.position.empty() ? 0 : kChannelPosition) |
                            (track.rotation.empty() ? 0 : kChannelRotation) | (track.scale.empty() ? 0 : kChannelScale);
        m_tracks.push_back(compiled);
    }
}

// The span starts where the arrays end now: two position keys followed by three rotation keys give
// spans {0, 2} and {2, 3}.
AnimationClip::Span AnimationClip::Append(const std::vector<VectorKey>& keys, bool isRotation) {
    Span span{static_cast<uint32_t>(m_times.size()), static_cast<uint32_t>(keys.size())};
    for (const VectorKey& key : keys) {
        m_times.push_back(key.time);
        // The array that is not used gets a filler, so one index fits all three. Euler angles
        // become quaternions here, once, rather than at each sample.
        m_vectors.push_back(isRotation ? Vector3(0.f) : key.value);
        m_rotations.push_back(isRotation ? Euler(key.value) : Quaternion());
    }
    return span;
}

uint32_t AnimationClip::Locate(const Span& span, float time, float& blend) const {
    const float* begin = m_times.data() + span.first;
    const float* end = begin + span.count;
    // The first key later than `time`; the one before it starts the segment.
    const float* next = std::upper_bound(begin, end, time);
    if (next == begin) {
        blend = 0.f;
        return span.first;
    }
    if (next == end) {
        blend = 0.f;
        return span.first + span.count - 1;
    }
    const float* prev = next - 1;
    // The divisor is above zero even with duplicate times, because *prev <= time < *next. Time
    // 0.45 between keys at 0.3 and 0.6 gives 0.5.
    blend = (time - *prev) / (*next - *prev);
    return static_cast<uint32_t>(prev - m_times.data());
}

Vector3 AnimationClip::SampleVector(const Span& span, float time) const {
    float blend;
    const uint32_t k = Locate(span, time, blend);
    // A blend of 0 also marks the last key of a span, where k + 1 must not be read.
    return blend > 0.f ? LerpUnclamped(m_vectors[k], m_vectors[k + 1], blend) : m_vectors[k];
}

Quaternion AnimationClip::SampleRotation(size_t track, float time) const {
    float blend;
    const uint32_t k = Locate(m_tracks[track].rotation, time, blend);
    return blend > 0.f ? ArcLerp(m_rotations[k], m_rotations[k + 1], blend) : m_rotations[k];
}

}  // namespace engine

#pragma once
// A designer's curve: keys with in/out tangents, cubic Hermite between neighbours, held flat outside the keys.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;    // slope (value per second) arriving at the key; infinite = stepped
    float outTangent = 0.f;   // slope leaving the key; infinite = stepped
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (keys with equal times keep their order); keys whose time is not finite are
    // dropped, here and in AddKey, since they have no place on the time line.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // No keys: 0. Before the first key / after the last: that key's value. A segment whose out tangent (left
    // key) or in tangent (right key) is not finite holds the left key's value.
    float Evaluate(float time) const;

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine

#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::erase_if(m_keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return;
    // After any keys at the same time, as the constructor's stable sort would put it.
    m_keys.insert(std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierThan), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.f;
    if (!(time > m_keys.front().time)) return m_keys.front().value;   // NaN time reads the first key too
    if (time >= m_keys.back().time) return m_keys.back().value;

    // The first key later than time; the segment is [right - 1, right]. Short curves (the usual case) are
    // faster to walk than to bisect.
    size_t right = 1;
    if (m_keys.size() <= 8) {
        while (m_keys[right].time <= time) ++right;
    } else {
        auto later = [](float t, const Keyframe& k) { return t < k.time; };
        right = static_cast<size_t>(std::upper_bound(m_keys.begin() + 1, m_keys.end(), time, later) - m_keys.begin());
    }
    const Keyframe& k0 = m_keys[right - 1];
    const Keyframe& k1 = m_keys[right];
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float dt = k1.time - k0.time;   // > 0: a zero-length segment can never contain time
    float t = (time - k0.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    // Tangents are slopes per second; Hermite on the unit interval wants them per segment.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    return (2.f * t3 - 3.f * t2 + 1.f) * k0.value + (t3 - 2.f * t2 + t) * m0 + (t3 - t2) * m1 +
           (-2.f * t3 + 3.f * t2) * k1.value;
}

}  // namespace engine

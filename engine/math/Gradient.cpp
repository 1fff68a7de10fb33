/*
 * Builds a colour ramp and samples it. The constructor cleans and sorts both key lists once, and
 * evaluation relies on that order when it searches each list separately with the same t.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
template <class Key> void SortKeys(std::vector<Key>& keys) {
    // NaN times must go before sorting, since they would break the ordering the sort requires. The
    // stable sort then keeps keys with equal times in the order given.
    std::erase_if(keys, [](const Key& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value at t from keys sorted by time; `read` pulls the value out of a key.
template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Read read) {
    if (keys.empty()) return none;
    // Written as a negation so that a NaN t also lands on the first key.
    if (!(t > keys.front().time)) return read(keys.front());
    if (t >= keys.back().time) return read(keys.back());
    size_t right = 1;
    while (keys[right].time < t) ++right;   // keys[right].time >= t > keys[right - 1].time
    if (mode == GradientMode::Fixed) return read(keys[right]);
    const Key& k0 = keys[right - 1];
    const Key& k1 = keys[right];
    // The search leaves k0.time < t <= k1.time, so the divisor is never zero.
    return LerpUnclamped(read(k0), read(k1), (t - k0.time) / (k1.time - k0.time));
}
}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : m_colorKeys(std::move(colorKeys)), m_alphaKeys(std::move(alphaKeys)), m_mode(mode) {
    SortKeys(m_colorKeys);
    SortKeys(m_alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color color = Sample(m_colorKeys, t, m_mode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    color.a = Sample(m_alphaKeys, t, m_mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return color;
}

}  // namespace engine

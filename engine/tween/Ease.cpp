/*
 * Computes eased progress from a curve and a linear progress value. Evaluate clamps its input
 * first, so each formula needs to hold only between 0 and 1. In the InOut curves the first half
 * covers t below 0.5 and the second half the rest, and the two must meet at 0.5 or the motion
 * would jump.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
// A larger pull for InOutBack, whose two halves are each drawn at half height.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of the same parabola, each shifted to its own low point and raised so that neighbours
// join. For t = 0.5 the second arc applies: t becomes about -0.04545, giving 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float base, float exponent) { return std::pow(base, exponent); }

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        // At t = 0.75 the base is 0.5, so the result is 1 - 0.25 * 0.5 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - Pow(-2.f * t + 2.f, 2.f) * 0.5f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.f - Pow(1.f - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - Pow(-2.f * t + 2.f, 3.f) * 0.5f;
        case Ease::InQuart: return Pow(t, 4.f);
        case Ease::OutQuart: return 1.f - Pow(1.f - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8.f * Pow(t, 4.f) : 1.f - Pow(-2.f * t + 2.f, 4.f) * 0.5f;
        case Ease::InQuint: return Pow(t, 5.f);
        case Ease::OutQuint: return 1.f - Pow(1.f - t, 5.f);
        case Ease::InOutQuint: return t < 0.5f ? 16.f * Pow(t, 5.f) : 1.f - Pow(-2.f * t + 2.f, 5.f) * 0.5f;
        // The power is still about 0.001 at t = 0, so the exact start is returned separately.
        case Ease::InExpo: return t <= 0.f ? 0.f : Pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - Pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f || t >= 1.f) return t;
            return t < 0.5f ? Pow(2.f, 20.f * t - 10.f) * 0.5f : (2.f - Pow(2.f, -20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - Pow(-2.f * t + 2.f, 2.f)) + 1.f) * 0.5f;
        // Negative until t reaches about 0.63, where the cubic term overtakes the square one.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.f + (kBack + 1.f) * Pow(t - 1.f, 3.f) + kBack * Pow(t - 1.f, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (4.f * t * t * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) * 0.5f
                            : (Pow(2.f * t - 2.f, 2.f) * ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) + 2.f) * 0.5f;
        case Ease::InElastic:
            // The formula would miss 0 slightly at the start, so both ends are returned as they
            // are.
            if (t <= 0.f || t >= 1.f) return t;
            return -Pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
        case Ease::OutElastic:
            if (t <= 0.f || t >= 1.f) return t;
            return Pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
        case Ease::InOutElastic: {
            if (t <= 0.f || t >= 1.f) return t;
            // Both halves share this wave. At t = 0.5 it is -1, so either branch gives 0.5.
            const float s = std::sin((20.f * t - 11.125f) * (2.f * kPi / 4.5f));
            return t < 0.5f ? -(Pow(2.f, 20.f * t - 10.f) * s) * 0.5f : Pow(2.f, -20.f * t + 10.f) * s * 0.5f + 1.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        // Two half-size bounces, the first mirrored.
        case Ease::InOutBounce: return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached only by a value that matches no enumerator.
    return t;
}

}  // namespace engine

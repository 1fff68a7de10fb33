#pragma once
// A colour ramp over 0..1: colour keys give RGB, alpha keys give alpha, each interpolated on its own.

#include "engine/math/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;   // its alpha is ignored; alpha comes from the alpha keys
    float time = 0.f;   // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;   // 0..1
};

enum class GradientMode {
    Blend,   // linear between neighbouring keys
    Fixed,   // each key's value holds from the previous key's time up to its own
};

class Gradient {
public:
    Gradient() = default;
    // Keys are sorted by time; keys with a non-finite time are dropped. Designers use up to eight of each.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // t is clamped to the first and last key. No colour keys reads as white, no alpha keys as opaque.
    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphaKeys; }
    GradientMode Mode() const { return m_mode; }

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

}  // namespace engine

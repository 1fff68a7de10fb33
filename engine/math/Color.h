#pragma once
// Linear RGBA colour with components in 0..1 (values above 1 are allowed for HDR tints).

#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color White() { return {1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f}; }
    static constexpr Color Yellow() { return {1.f, 0.92156863f, 0.015686275f}; }   // the warm yellow of palettes
    static constexpr Color Cyan() { return {0.f, 1.f, 1.f}; }
    static constexpr Color Magenta() { return {1.f, 0.f, 1.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }

    // "#RRGGBB" or "#RRGGBBAA", hex digits in either case; anything else is nullopt.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" with components clamped to 0..1 and rounded to the nearest step of 1/255.
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    friend constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
};

inline Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
inline Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }

}  // namespace engine

#pragma once
// Vector, rotation and scalar maths for the engine and the game, on top of GLM.
//
// Conventions (every system that turns numbers into a picture or a movement relies on them):
//   - Y is up, the ground is the XZ plane.
//   - Left-handed: +X right, +Y up, +Z forward. A rotation's forward is rotation * (0,0,1), its right
//     rotation * (1,0,0), its up rotation * (0,1,0).
//   - A positive angle about an axis turns clockwise when looking along the axis: 90 degrees about +Y turns
//     forward (+Z) into right (+X); 90 degrees about +X turns forward into down.
//   - Public angles are degrees. Euler angles are applied Z first, then X, then Y (roll, pitch, yaw), so
//     Euler(pitch, yaw, 0) is "turn to yaw, then look up/down by pitch".
//   - Quaternions are GLM's: construct with Quaternion(w, x, y, z); the default is the identity.
//
// Sections: types, scalar helpers, vector helpers, rotation helpers, smoothing.

#if !defined(GLM_FORCE_CTOR_INIT)
#error "GLM_FORCE_CTOR_INIT must be defined for every user of engine_math (link the engine_math target)"
#endif

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// ---- Types ------------------------------------------------------------------------------------------------
// Built with GLM_FORCE_CTOR_INIT: vectors default to zero, quaternions and matrices to the identity.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

namespace Vectors {
inline constexpr Vector3 Zero {0.f, 0.f, 0.f};
inline constexpr Vector3 One {1.f, 1.f, 1.f};
inline constexpr Vector3 Right {1.f, 0.f, 0.f};
inline constexpr Vector3 Up {0.f, 1.f, 0.f};
inline constexpr Vector3 Forward {0.f, 0.f, 1.f};
}  // namespace Vectors

// ---- Scalar helpers -----------------------------------------------------------------------------------------
inline float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
inline int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
inline float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where value lies between a and b as 0..1; 0 when a == b so a degenerate range never divides by zero.
inline float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }

// 1 for zero and positive values, -1 otherwise (zero counts as positive so a direction never vanishes).
inline float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Wraps t into [0, length): Repeat(-1, 360) == 359.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
// Shortest signed difference from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    return delta > 180.f ? delta - 360.f : delta;
}
// Like MoveTowards, but through the short way round; angles in degrees.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}
// Eased interpolation from `from` to `to` (zero slope at both ends), t clamped.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
// Equal within a relative 1e-6, or a few denormals near zero.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.f);
}

namespace detail {
// Float to int without undefined behaviour: NaN gives 0, out-of-range values saturate.
inline int SaturateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.f) return std::numeric_limits<int>::max();
    if (value < -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace detail

// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2).
// Written out rather than left to the FPU rounding mode so every build rounds the same way.
inline float RoundToEven(float value) {
    float floor = std::floor(value);
    float fraction = value - floor;   // exact for floats: both share an exponent range
    if (fraction > 0.5f) return floor + 1.f;
    if (fraction < 0.5f) return floor;
    return std::fmod(floor, 2.f) == 0.f ? floor : floor + 1.f;
}
inline int RoundToInt(float value) { return detail::SaturateToInt(RoundToEven(value)); }
inline int FloorToInt(float value) { return detail::SaturateToInt(std::floor(value)); }
inline int CeilToInt(float value) { return detail::SaturateToInt(std::ceil(value)); }

// ---- Vector helpers -----------------------------------------------------------------------------------------
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
inline float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

// Unit vector, or zero for vectors too short to have a trustworthy direction.
inline Vector3 Normalized(const Vector3& v) {
    float magnitude = Magnitude(v);
    return magnitude > 1e-5f ? v / magnitude : Vectors::Zero;
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqr = SqrMagnitude(toTarget);
    if (sqr == 0.f || (maxDistanceDelta >= 0.f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqr));
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// v with its component along the plane's normal removed; the normal need not be unit length.
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqr = SqrMagnitude(planeNormal);
    if (sqr < std::numeric_limits<float>::epsilon()) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}
// Unsigned angle between two directions in degrees, 0..180; 0 when either is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to` in degrees, positive when the turn is clockwise looking along axis
// (SignedAngle(forward, right, up) == 90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// ---- Rotation helpers ---------------------------------------------------------------------------------------
inline Vector3 Forward(const Quaternion& q) { return q * Vectors::Forward; }
inline Vector3 Right(const Quaternion& q) { return q * Vectors::Right; }
inline Vector3 Up(const Quaternion& q) { return q * Vectors::Up; }

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}
// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// The Euler angles of q in degrees, each in [0, 360); Euler(EulerAngles(q)) gives q back (up to sign).
// At straight up or down (pitch +-90) roll is reported as 0 and the whole turn goes into yaw.
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero forward gives the
// identity; a forward parallel to up gives the shortest turn from +Z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::Up);
// Shortest rotation turning direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle between two rotations in degrees, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; Slerp clamps t to 0..1.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
// Turns from towards to by at most maxDegrees, never past to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// ---- Smoothing ----------------------------------------------------------------------------------------------
// Critically damped spring towards target that never overshoots it. `velocity` carries the spring's state
// between calls (keep it in the caller, start at zero); smoothTime is roughly the time to reach the target;
// maxSpeed limits the speed (kInfinity for none); deltaTime is the frame's delta. A non-positive deltaTime
// changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine

#include "engine/math/Math.h"

namespace engine {

float Angle(const Vector3& from, const Vector3& to) {
    if (std::sqrt(SqrMagnitude(from) * SqrMagnitude(to)) < 1e-15f) return 0.f;
    // atan2 keeps its precision for small angles, where acos of the dot product loses it.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Quaternion Euler(const Vector3& degrees) {
    Quaternion x = glm::angleAxis(degrees.x * kDeg2Rad, Vectors::Right);
    Quaternion y = glm::angleAxis(degrees.y * kDeg2Rad, Vectors::Up);
    Quaternion z = glm::angleAxis(degrees.z * kDeg2Rad, Vectors::Forward);
    return y * x * z;
}

Vector3 EulerAngles(const Quaternion& rotation) {
    Quaternion q = glm::normalize(rotation);
    // Entries of the rotation matrix R = Ry * Rx * Rz, rRC = row R, column C.
    float r02 = 2.f * (q.x * q.z + q.w * q.y);
    float r10 = 2.f * (q.x * q.y + q.w * q.z);
    float r11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    float r12 = 2.f * (q.y * q.z - q.w * q.x);
    float r22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    float pitch = std::atan2(-r12, cosPitch);
    float yaw, roll;
    if (cosPitch > 1e-3f) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down yaw and roll turn about the same axis; give it all to yaw.
        float r00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float r20 = 2.f * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-r20, r00);
        roll = 0.f;
    }
    auto wrap = [](float radians) {
        float degrees = Repeat(radians * kRad2Deg, 360.f);
        return degrees >= 360.f ? 0.f : degrees;   // a tiny negative angle rounds up to 360
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from);
    Vector3 b = Normalized(to);
    if (a == Vectors::Zero || b == Vectors::Zero) return {};
    float d = Dot(a, b);
    if (d > 1.f - 1e-6f) return {};
    if (d < -1.f + 1e-6f) {
        // Opposite directions: any perpendicular axis works; prefer one that keeps up where it was.
        Vector3 axis = Normalized(ProjectOnPlane(Vectors::Up, a));
        if (axis == Vectors::Zero) axis = Normalized(ProjectOnPlane(Vectors::Right, a));
        return Quaternion(0.f, axis.x, axis.y, axis.z);
    }
    Vector3 c = Cross(a, b);
    return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vectors::Zero) return {};
    Vector3 right = Cross(Normalized(up), f);
    if (SqrMagnitude(right) < 1e-8f) return FromToRotation(Vectors::Forward, f);
    right = glm::normalize(right);
    glm::mat3 basis(right, Cross(f, right), f);
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion r = glm::conjugate(a) * b;
    return 2.f * std::atan2(glm::length(Vector3(r.x, r.y, r.z)), std::fabs(r.w)) * kRad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = glm::dot(a, b);
    if (cosine < 0.f) {
        end = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return glm::normalize(a + (end - a) * t);   // sin(angle) would be ~0 below
    float angle = std::acos(cosine);
    float s = std::sin(angle);
    return glm::normalize(a * (std::sin((1.f - t) * angle) / s) + end * (std::sin(t * angle) / s));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.f, maxDegrees / angle));
}

// Critically damped spring with the exponential approximated by a cubic (stable for any step); the change
// towards the target is clamped to what maxSpeed allows over smoothTime, and landing past the target snaps to
// it with zero velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float clampedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    if ((target - current > 0.f) == (output > target)) {
        velocity = 0.f;
        return target;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    if (Dot(target - current, output - target) > 0.f) {
        velocity = Vectors::Zero;
        return target;
    }
    return output;
}

}  // namespace engine

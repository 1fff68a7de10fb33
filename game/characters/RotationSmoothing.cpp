#include "game/characters/RotationSmoothing.h"

namespace game {

engine::Quaternion SmoothDampRotation(const engine::Quaternion& current, const engine::Quaternion& target,
                                      engine::Vector4& deriv, float smoothTime, float deltaTime) {
    constexpr float kMaxRate = 1000.f;   // per second, per component
    if (!(deltaTime > 0.f)) return current;
    const float dot = current.w * target.w + current.x * target.x + current.y * target.y + current.z * target.z;
    const float sign = dot > 0.f ? 1.f : -1.f;   // q and -q are the same rotation: take the nearer one
    engine::Vector4 result(engine::SmoothDamp(current.x, target.x * sign, deriv.x, smoothTime, kMaxRate, deltaTime),
                           engine::SmoothDamp(current.y, target.y * sign, deriv.y, smoothTime, kMaxRate, deltaTime),
                           engine::SmoothDamp(current.z, target.z * sign, deriv.z, smoothTime, kMaxRate, deltaTime),
                           engine::SmoothDamp(current.w, target.w * sign, deriv.w, smoothTime, kMaxRate, deltaTime));
    const float length = glm::length(result);
    if (!(length > 0.f)) return current;
    result /= length;
    // Without this the rate would keep pushing along the unit quaternion's radius, which the renormalisation
    // throws away, and the rotation would lag behind a moving target.
    deriv -= result * glm::dot(deriv, result);
    return engine::Quaternion(result.w, result.x, result.y, result.z);
}

}  // namespace game

#pragma once
// Critically damped smoothing of a rotation, shared by the characters' turning and the camera.

#include "engine/math/Math.h"

namespace game {

// Moves current toward target by smoothing each of the four components (smoothing time, a rate limit of 1000 per
// second, the given time step) along the shorter path; renormalises the result and keeps the rate state (deriv)
// tangent to it. Nothing changes on a zero time step.
engine::Quaternion SmoothDampRotation(const engine::Quaternion& current, const engine::Quaternion& target,
                                      engine::Vector4& deriv, float smoothTime, float deltaTime);

}  // namespace game

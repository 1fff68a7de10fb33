#pragma once
// What the navigation tests build their levels from: placement at the origin, a value no check may let through,
// and the layer their ground is on.

#include "engine/math/Math.h"

#include <limits>

namespace engine {

inline const Matrix4 kIdentity(1.f);
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr int kGroundLayer = 8;

}  // namespace engine

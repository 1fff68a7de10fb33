#pragma once
// A half-line for picking and casts.

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vectors::Forward;   // unit length, so distances along the ray are metres

    Ray() = default;
    // The direction is normalised; a zero direction stays zero (the ray then hits nothing).
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(Normalized(towards)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0.

#include "engine/math/Ray.h"

namespace engine {

struct Plane {
    Vector3 normal = Vectors::Up;   // unit length
    float distance = 0.f;

    Plane() = default;
    Plane(const Vector3& planeNormal, const Vector3& point)
        : normal(Normalized(planeNormal)), distance(-Dot(normal, point)) {}

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }

    // True when the ray meets the plane ahead of its origin; `enter` is the distance along the ray. A ray
    // parallel to the plane misses (enter 0).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Dot(ray.direction, normal);
        if (std::fabs(along) < 1e-6f) {
            enter = 0.f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter > 0.f;
    }
};

}  // namespace engine

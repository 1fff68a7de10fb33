#pragma once
// An axis-aligned box given by its centre and half-size. Faces count as inside for every test.

#include "engine/math/Ray.h"

#include <optional>

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;   // half the size on each axis, never negative

    Bounds() = default;
    Bounds(const Vector3& boxCenter, const Vector3& size) : center(boxCenter), extents(glm::abs(size) * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.f; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        center = (min + max) * 0.5f;
        extents = glm::abs(max - min) * 0.5f;
    }

    void Encapsulate(const Vector3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) { SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }
    // Grows the size by `amount` on every axis (half of it on each side).
    void Expand(float amount) { extents = glm::max(extents + Vector3(amount * 0.5f), Vectors::Zero); }

    bool Contains(const Vector3& point) const {
        return glm::all(glm::lessThanEqual(Min(), point)) && glm::all(glm::lessThanEqual(point, Max()));
    }
    bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(Min(), other.Max())) && glm::all(glm::lessThanEqual(other.Min(), Max()));
    }
    // The point inside or on the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const { return glm::clamp(point, Min(), Max()); }
    // Squared distance from the box to point; 0 inside.
    float SqrDistance(const Vector3& point) const { return SqrMagnitude(point - ClosestPoint(point)); }

    // Distance along the ray to where it enters the box (0 when it starts inside); nullopt on a miss.
    std::optional<float> IntersectRay(const Ray& ray) const;
};

}  // namespace engine

#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    // Slab test: the ray is inside the box while it is inside all three pairs of parallel faces.
    Vector3 min = Min();
    Vector3 max = Max();
    float enter = 0.f;
    float exit = kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        float origin = ray.origin[axis];
        float direction = ray.direction[axis];
        if (direction == 0.f) {
            if (origin < min[axis] || origin > max[axis]) return std::nullopt;
            continue;
        }
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        exit = std::fmin(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

}  // namespace engine

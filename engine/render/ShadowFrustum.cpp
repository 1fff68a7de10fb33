#include "engine/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector3 Unproject(const Matrix4& inverse, float x, float y, float z) {
    const Vector4 p = inverse * Vector4(x, y, z, 1.f);
    return Vector3(p) / (std::fabs(p.w) > 1e-12f ? p.w : 1e-12f);
}

// The light's axes: x and y across the map, z along the light (away from it).
glm::mat3 LightAxes(const Vector3& towardsLight) {
    const Vector3 forward = -Normalized(towardsLight);
    const Vector3 helper = std::fabs(forward.y) > 0.99f ? Vectors::Forward : Vectors::Up;
    const Vector3 right = Normalized(Cross(helper, forward));
    const Vector3 up = Cross(forward, right);
    return glm::transpose(glm::mat3(right, up, forward));   // rows: world to light space
}

}  // namespace

ShadowFrustum FitShadowFrustum(const Matrix4& cameraViewProjection, const Vector3& towardsLight, int mapSize,
                               const ShadowVolume& volume) {
    const Matrix4 inverse = glm::inverse(cameraViewProjection);
    const glm::mat3 axes = LightAxes(towardsLight);
    Vector3 low(1e30f), high(-1e30f);
    int points = 0;
    const auto add = [&](const Vector3& world) {
        const Vector3 p = axes * world;
        low = glm::min(low, p);
        high = glm::max(high, p);
        ++points;
    };
    // Rays across the screen (its border and a grid inside), each from the near plane outwards, cut to the height
    // band and the greatest distance: the cut ends outline the seen part of the band.
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const float x = -1.f + 2.f * static_cast<float>(i) / kSteps, y = -1.f + 2.f * static_cast<float>(j) / kSteps;
            const Vector3 nearPoint = Unproject(inverse, x, y, -1.f);
            Vector3 along = Unproject(inverse, x, y, 1.f) - nearPoint;
            const float length = Magnitude(along);
            if (!(length > 1e-6f)) continue;
            along *= std::min(1.f, volume.maxDistance / length);
            float t0 = 0.f, t1 = 1.f;
            if (std::fabs(along.y) < 1e-6f) {
                if (nearPoint.y < volume.groundY || nearPoint.y > volume.topY) continue;
            } else {
                float a = (volume.groundY - nearPoint.y) / along.y, b = (volume.topY - nearPoint.y) / along.y;
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                if (t0 > t1) continue;
            }
            add(nearPoint + along * t0);
            add(nearPoint + along * t1);
        }
    }
    if (points == 0) {
        // Looking away from the play area: a small box where the camera is, so nothing casts.
        add(Unproject(inverse, 0.f, 0.f, -1.f) - Vector3(1.f));
        add(Unproject(inverse, 0.f, 0.f, -1.f) + Vector3(1.f));
    }

    // A square of whole metres, its corner on the texel grid.
    const float side = std::ceil(std::max({high.x - low.x, high.y - low.y, 1.f}));
    const float texel = side / static_cast<float>(std::max(mapSize, 1));
    const Vector2 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
    const Vector2 corner(std::floor((centre.x - side * 0.5f) / texel) * texel,
                         std::floor((centre.y - side * 0.5f) / texel) * texel);
    const float nearZ = low.z - volume.casterReach, farZ = high.z + 1.f;

    Matrix4 projection(1.f);   // orthographic, columns first
    projection[0][0] = 2.f / side;
    projection[1][1] = 2.f / side;
    projection[2][2] = 2.f / (farZ - nearZ);
    projection[3][0] = -(2.f * corner.x + side) / side;
    projection[3][1] = -(2.f * corner.y + side) / side;
    projection[3][2] = -(farZ + nearZ) / (farZ - nearZ);
    return {projection * Matrix4(axes), texel};
}

}  // namespace engine

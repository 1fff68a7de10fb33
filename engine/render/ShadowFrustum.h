#pragma once
// Where the shadow map looks: an orthographic view along the directional light, fitted to the part of the play
// area the camera sees. The camera's view is cut to a band of heights around the ground (nothing that casts or
// receives a shadow in the levels stands above it) and to a greatest distance, so a camera tilted up at the sky
// does not spread the map's texels over the horizon. The box reaches further towards the light than it sees, so a
// tall caster outside the view still throws its shadow into it.
//
// The box's size is rounded up to whole metres and its corner moves in whole texels, so a moving camera does not
// make shadow edges crawl.

#include "engine/math/Math.h"

namespace engine {

struct ShadowVolume {
    float groundY = -1.5f;       // lowest receiver, metres
    float topY = 8.f;            // highest caster
    float maxDistance = 70.f;    // metres from the camera along each edge of its view
    float casterReach = 30.f;    // metres beyond the seen volume towards the light
};

struct ShadowFrustum {
    Matrix4 viewProjection {1.f};   // world to the shadow map's clip space (x, y, z in -1..1)
    float texelMetres = 0.f;        // the side of one texel on the ground facing the light
};

ShadowFrustum FitShadowFrustum(const Matrix4& cameraViewProjection, const Vector3& towardsLight, int mapSize,
                               const ShadowVolume& volume = {});

}  // namespace engine

#pragma once
// Generated primitive meshes, sized as designers expect: cube 1 m, sphere 1 m across, cylinder and capsule 1 m
// across and 2 m tall, cone 1 m across and 1 m tall, plane 10 × 10 m on the ground facing up, quad 1 × 1 m facing
// -Z (towards a camera that looks along +Z). All are centred on their origin.

#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class ContentLibrary;

namespace Primitives {
Mesh Cube();
Mesh Sphere(int segments = 16, int rings = 10);
Mesh Cylinder(int segments = 16);
Mesh Capsule(int segments = 16, int ringsPerCap = 4);
Mesh Cone(int segments = 16);
Mesh Plane(int cellsPerSide = 1);
Mesh Quad();
}  // namespace Primitives

// Adds the primitives as the mesh assets "cube", "sphere", "cylinder", "capsule", "cone", "plane" and "quad"; the
// curved ones carry a low-detail version with half the segments.
void AddPrimitiveMeshes(ContentLibrary& library);

}  // namespace engine

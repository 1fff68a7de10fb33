#pragma once
// A triangle mesh that is one flat rectangle: every vertex on a plane across one of the mesh's axes, and the
// triangles tiling the rectangle they span exactly once (no hole, no overlap, no triangle folded back). Over the
// inside of such a mesh a convex shape meets nothing but that plane, so its contacts are found against the plane
// directly instead of triangle by triangle (FlatGroundCollision.cpp); near the rim the triangles are used.

#include <optional>
#include <span>

namespace engine {

struct FlatRegion {
    int axis = 1;          // 0, 1 or 2: the plane is {p : p[axis] == height}
    float height = 0.f;    // metres, mesh space
    float min[2] = {};     // the rectangle on the other two axes, (axis + 1) % 3 then (axis + 2) % 3
    float max[2] = {};
};

// vertices: x, y, z per vertex; indices: three per triangle, each below vertices.size() / 3, none degenerate.
// Null when the mesh is not one flat rectangle (or the tiling cannot be proven, as with T-junctions).
std::optional<FlatRegion> FindFlatRegion(std::span<const float> vertices, std::span<const int> indices);

}  // namespace engine

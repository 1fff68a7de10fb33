#pragma once
// The geometry a navmesh is baked from, in world space: walkable surfaces (a level's ground) and obstacles
// (other static colliders) that are carved out of it. Level code fills it from its colliders, as plain
// triangle lists and boxes; bad pieces are left out with one error line naming their owner.

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class NavArea : uint8_t { Walkable, Obstacle };

class NavMeshSource {
public:
    struct Triangles {
        std::vector<float> vertices;   // x, y, z per vertex
        std::vector<int> indices;      // three per triangle
        size_t TriangleCount() const { return indices.size() / 3; }
    };
    // The solid inside of a box: the rasteriser only sees a box's faces, so without this the ground enclosed by
    // a tall box would stay walkable. Ground whose surface lies between minY and maxY inside the footprint (a
    // convex polygon in XZ) is made unwalkable.
    struct Volume {
        static constexpr int kMaxCorners = 8;
        std::array<float, kMaxCorners * 3> footprint{};   // x, y, z per corner (y unused)
        int corners = 0;
        float minY = 0.f;
        float maxY = 0.f;
    };

    // An indexed mesh placed by toWorld. Triangles with an index out of range, a non-finite corner or (almost) no
    // area are skipped. Returns how many triangles were added.
    size_t AddMesh(NavArea area, std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                   const Matrix4& toWorld, std::string_view owner);
    // A box of the given size around `center`, both in the space toWorld maps from (a box collider's object).
    // A size that is not positive and finite on every axis is rejected. An obstacle box is solid; a walkable box
    // that stands upright is solid below its top (a tilted one, a ramp, is left hollow so its slope stays).
    bool AddBox(NavArea area, const Vector3& center, const Vector3& size, const Matrix4& toWorld,
                std::string_view owner);
    void Clear();
    // Room for as much geometry as `other` holds, so refilling with about as much takes nothing more.
    void ReserveLike(const NavMeshSource& other);

    const Triangles& Walkable() const { return m_walkable; }
    const Triangles& Obstacles() const { return m_obstacles; }
    const std::vector<Volume>& Volumes() const { return m_volumes; }
    // A digest of every vertex and index, in order: equal sources always give equal hashes.
    uint64_t Hash() const;

private:
    Triangles& Of(NavArea area) { return area == NavArea::Walkable ? m_walkable : m_obstacles; }

    Triangles m_walkable;
    Triangles m_obstacles;
    std::vector<Volume> m_volumes;
    // AddMesh's working lists, kept so that refilling a source takes nothing from the heap.
    std::vector<Vector3> m_worldScratch;
    std::vector<int> m_remapScratch;
};

// A fast 64-bit digest of bytes, chained through `seed` (not for security: cache keys only).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed);

}  // namespace engine

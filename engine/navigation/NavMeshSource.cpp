#include "engine/navigation/NavMeshSource.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Triangles smaller than about a square millimetre carry no walkable area and upset Recast's rasteriser.
constexpr float kMinDoubleArea = 2e-6f;

bool IsUsable(const Vector3& a, const Vector3& b, const Vector3& c) {
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) return false;
    return Magnitude(Cross(b - a, c - a)) > kMinDoubleArea;
}

void Append(NavMeshSource::Triangles& out, const Vector3& v) {
    out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
}

float Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of a box's corners seen from above (monotone chain), counter-clockwise.
int FootprintOf(const std::array<Vector3, 8>& corners, NavMeshSource::Volume& volume) {
    std::array<Vector2, 8> points;
    for (int i = 0; i < 8; ++i) points[i] = Vector2(corners[i].x, corners[i].z);
    std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::array<Vector2, 16> hull;
    int n = 0;
    for (int i = 0; i < 8; ++i) {
        while (n >= 2 && Cross2(hull[n - 2], hull[n - 1], points[i]) <= 0.f) --n;
        hull[n++] = points[i];
    }
    for (int i = 6, lower = n + 1; i >= 0; --i) {
        while (n >= lower && Cross2(hull[n - 2], hull[n - 1], points[i]) <= 0.f) --n;
        hull[n++] = points[i];
    }
    volume.corners = std::min(n - 1, NavMeshSource::Volume::kMaxCorners);
    for (int i = 0; i < volume.corners; ++i) {
        volume.footprint[i * 3] = hull[i].x;
        volume.footprint[i * 3 + 2] = hull[i].y;
    }
    return volume.corners;
}

}  // namespace

size_t NavMeshSource::AddMesh(NavArea area, std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                              const Matrix4& toWorld, std::string_view owner) {
    Triangles& out = Of(area);
    const size_t firstIndex = out.indices.size();
    std::vector<Vector3>& world = m_worldScratch;
    world.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) world[i] = Vector3(toWorld * Vector4(vertices[i], 1.f));

    // Only vertices some kept triangle uses are copied, so a mesh that is mostly bad adds little.
    std::vector<int>& remap = m_remapScratch;
    remap.assign(vertices.size(), -1);
    size_t rejected = indices.size() % 3 != 0 ? 1 : 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= world.size() || i1 >= world.size() || i2 >= world.size() ||
            !IsUsable(world[i0], world[i1], world[i2])) {
            ++rejected;
            continue;
        }
        for (uint32_t i : {i0, i1, i2}) {
            if (remap[i] < 0) {
                remap[i] = static_cast<int>(out.vertices.size() / 3);
                Append(out, world[i]);
            }
            out.indices.push_back(remap[i]);
        }
    }
    if (rejected > 0) {
        Log::Error("NavMeshSource: '{}' has {} degenerate, non-finite or badly indexed triangles; they are left out "
                   "of the navmesh",
                   owner, rejected);
    }
    return (out.indices.size() - firstIndex) / 3;
}

bool NavMeshSource::AddBox(NavArea area, const Vector3& center, const Vector3& size, const Matrix4& toWorld,
                           std::string_view owner) {
    if (!IsFinite(center) || !IsFinite(size) || !(size.x > 0.f && size.y > 0.f && size.z > 0.f)) {
        Log::Error("NavMeshSource: box '{}' has a zero, negative or non-finite size; it is left out of the navmesh",
                   owner);
        return false;
    }
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    }
    // Two triangles per face, wound so (b - a) x (c - a) points out of the box: Recast takes that as the
    // surface normal when it decides which faces are flat enough to walk on.
    static constexpr uint32_t kFaces[36] = {0, 1, 3, 0, 3, 2,  4, 6, 7, 4, 7, 5,    // -z, +z
                                            0, 1, 5, 0, 5, 4,  2, 7, 3, 2, 6, 7,    // -y, +y
                                            0, 2, 6, 0, 6, 4,  1, 5, 7, 1, 7, 3};   // -x, +x
    if (AddMesh(area, corners, kFaces, toWorld, owner) != 12) return false;

    const Vector3 up = Normalized(Vector3(toWorld[1]));
    const bool upright = std::fabs(up.y) > 0.999f;
    if (area == NavArea::Walkable && !upright) return true;
    Volume volume;
    std::array<Vector3, 8> world;
    volume.minY = kInfinity;
    volume.maxY = -kInfinity;
    for (int i = 0; i < 8; ++i) {
        world[i] = Vector3(toWorld * Vector4(corners[i], 1.f));
        volume.minY = std::min(volume.minY, world[i].y);
        volume.maxY = std::max(volume.maxY, world[i].y);
    }
    if (area == NavArea::Walkable) {
        // Keep the top: a walkable box's own surface lies at maxY; only its lower half is filled.
        volume.maxY = 0.5f * (volume.minY + volume.maxY);
    }
    if (FootprintOf(world, volume) >= 3) m_volumes.push_back(volume);
    return true;
}

// The storage stays: a source is refilled at every rebake.
void NavMeshSource::Clear() {
    for (Triangles* triangles : {&m_walkable, &m_obstacles}) {
        triangles->vertices.clear();
        triangles->indices.clear();
    }
    m_volumes.clear();
}

void NavMeshSource::ReserveLike(const NavMeshSource& other) {
    m_walkable.vertices.reserve(other.m_walkable.vertices.size());
    m_walkable.indices.reserve(other.m_walkable.indices.size());
    m_obstacles.vertices.reserve(other.m_obstacles.vertices.size());
    m_obstacles.indices.reserve(other.m_obstacles.indices.size());
    m_volumes.reserve(other.m_volumes.size());
    m_worldScratch.reserve(other.m_worldScratch.capacity());
    m_remapScratch.reserve(other.m_remapScratch.capacity());
}

uint64_t NavMeshSource::Hash() const {
    uint64_t h = 0x6e61766d65736831ull;
    for (const Triangles* part : {&m_walkable, &m_obstacles}) {
        const uint64_t counts[2] = {part->vertices.size(), part->indices.size()};
        h = HashBytes(counts, sizeof counts, h);
        h = HashBytes(part->vertices.data(), part->vertices.size() * sizeof(float), h);
        h = HashBytes(part->indices.data(), part->indices.size() * sizeof(int), h);
    }
    for (const Volume& v : m_volumes) {
        h = HashBytes(v.footprint.data(), v.footprint.size() * sizeof(float), h);
        const float range[2] = {v.minY, v.maxY};
        h = HashBytes(range, sizeof range, h);
        h = HashBytes(&v.corners, sizeof v.corners, h);
    }
    return h;
}

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    // Eight bytes per step through a multiply-xorshift mix: fast enough to hash a level's geometry on every
    // load, and every input bit reaches every output bit.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t h) {
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    };
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (size * kMul);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = mix((h ^ word) * kMul);
    }
    uint64_t tail = 0;
    if (i < size) std::memcpy(&tail, bytes + i, size - i);
    return mix((h ^ tail ^ 0xFF) * kMul);
}

}  // namespace engine

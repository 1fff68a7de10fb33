#pragma once
// Triangle meshes: generated primitives (Primitives.h) and static meshes combined from other meshes, such as a
// house made of a box and a cone. A combined mesh is content:
//   {"data": "Mesh", "values": {"parts": [{"mesh": "cube", "position": [0, 1, 0], "scale": [4, 2, 3]},
//                                         {"mesh": "cone", "position": [0, 2.75, 0], "scale": [6, 1.5, 6],
//                                          "color": "#a04030"}]}}
// A part's colour is baked into the vertices and multiplies the material colour, so one material can draw a
// many-coloured static mesh in one batch.
//
// Triangles are clockwise when seen from their front (left-handed, like the rest of the engine): a triangle's
// outward normal is cross(b - a, c - a).

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color = 0xffffffffu;   // RGBA8, r in the lowest byte
};

struct MeshPart {
    AssetRef<Mesh> mesh;
    Vector3 position;
    Quaternion rotation;   // Euler degrees in content
    Vector3 scale {1.f};
    Color color = Color::White();

    static void Describe(Fields<MeshPart>& f);
};

uint32_t PackColor(const Color& color);   // to RGBA8, r in the lowest byte
Color UnpackColor(uint32_t rgba);

class Mesh {
public:
    static void Describe(Fields<Mesh>& f);
    std::vector<MeshPart> m_parts;   // a static mesh combined from these; empty for a mesh made in code

    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // The geometry; a mesh with parts combines them on first use.
    const std::vector<MeshVertex>& Vertices() const;
    const std::vector<uint32_t>& Indices() const;   // three per triangle
    const Bounds& LocalBounds() const;
    size_t TriangleCount() const { return Indices().size() / 3; }

    // Adds another mesh's triangles, moved by `transform` and tinted by `color`. A mirroring transform keeps the
    // triangles facing outwards.
    void Append(const Mesh& other, const Matrix4& transform, const Color& color = Color::White());

    // Unique among all meshes of the process; the renderer keys its GPU copies on it.
    uint64_t Id() const { return m_id; }

private:
    void Build() const;

    mutable std::vector<MeshVertex> m_vertices;
    mutable std::vector<uint32_t> m_indices;
    mutable Bounds m_bounds;
    mutable bool m_built = false;
    uint64_t m_id;
};

}  // namespace engine

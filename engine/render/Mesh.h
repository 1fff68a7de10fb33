#pragma once
// Triangle meshes: generated primitives (Primitives.h) and static meshes combined from other meshes, such as a
// house made of a box and a cone. A combined mesh is content:
//   {"data": "Mesh", "values": {"parts": [{"mesh": "cube", "position": [0, 1, 0], "scale": [4, 2, 3]},
//                                         {"mesh": "cone", "position": [0, 2.75, 0], "scale": [6, 1.5, 6],
//                                          "color": "#a04030"}]}}
// A part's colour is baked into the vertices and multiplies the material colour, so one material can draw a
// many-coloured static mesh in one batch.
//
// A mesh may carry a low-detail version that the renderer draws while it covers only a few dozen pixels (software
// rasterisers spend most of a busy frame setting up triangles). Curved primitives have one; a combined mesh gets
// one when all its parts do.
//
// Triangles are clockwise when seen from their front (left-handed, like the rest of the engine): a triangle's
// outward normal is cross(b - a, c - a).

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
struct DecodeContext;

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
    std::vector<MeshPart> m_parts;   // content: the parts this static mesh is combined from

    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // The parts' geometry, with a low-detail version combined from the parts' own when every part has one.
    static Mesh Combine(const std::vector<MeshPart>& parts);
    // Content loading: checks the parts and combines them into this mesh's geometry.
    void Link(DecodeContext& context);

    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }   // three per triangle
    const Bounds& LocalBounds() const { return m_bounds; }
    size_t TriangleCount() const { return m_indices.size() / 3; }

    // Adds another mesh's triangles, moved by `transform` and tinted by `color`. A mirroring transform keeps the
    // triangles facing outwards.
    void Append(const Mesh& other, const Matrix4& transform, const Color& color = Color::White());

    // Unique among all meshes of the process; the renderer keys its GPU copies on it.
    uint64_t Id() const { return m_id; }

    const Mesh* LowDetail() const { return m_lowDetail.get(); }
    void SetLowDetail(std::shared_ptr<const Mesh> mesh) { m_lowDetail = std::move(mesh); }

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    Bounds m_bounds;
    std::shared_ptr<const Mesh> m_lowDetail;
    uint64_t m_id;
};

}  // namespace engine

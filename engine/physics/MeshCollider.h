#pragma once
// A static triangle mesh for level geometry: vertices in the object's local space (scaled with the object) and
// three indices per triangle. It may be a trigger but never part of a dynamic body. Degenerate triangles are
// dropped with one error line; a mesh with a bad index or a non-finite vertex is refused whole.

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshCollider final : public Collider {
public:
    static void Describe(Fields<MeshCollider>& f);   // m_isTrigger, m_vertices, m_indices

    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    ColliderKind Kind() const override { return ColliderKind::Mesh; }

private:
    std::vector<Vector3> m_vertices;   // metres, object space
    std::vector<uint32_t> m_indices;   // three per triangle, into m_vertices
};

}  // namespace engine

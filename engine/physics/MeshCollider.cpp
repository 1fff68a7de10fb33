/*
 * Holds a collider's triangle mesh and describes its fields to content; SetMesh replaces both
 * arrays before it calls ShapeChanged, so vertices and indices change together.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/content/Fields.h"

namespace engine {

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f("m_isTrigger", &MeshCollider::m_isTrigger)("m_vertices", &MeshCollider::m_vertices)(
        "m_indices", &MeshCollider::m_indices);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    ShapeChanged();
}

}  // namespace engine

/*
 * Ties a mesh and a material to an object, registers it with the render system while enabled, and
 * computes its world box. The material handle points either at the shared material or at a private
 * copy, in which case the shared one is set aside until the copy is released.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f("m_mesh", &MeshRenderer::m_mesh)("m_material", &MeshRenderer::m_material)(
        "m_castShadows", &MeshRenderer::m_castShadows)("m_receiveShadows", &MeshRenderer::m_receiveShadows)(
        "m_backdrop", &MeshRenderer::m_backdrop);
}

void MeshRenderer::SetMaterial(std::shared_ptr<const Material> material) {
    // The private copy goes as well; left in place, a later release would put the old shared
    // material back over the new one.
    m_instance.reset();
    m_shared = {};
    m_material = AssetRef<Material>("", std::move(material));
}

Material& MeshRenderer::MaterialInstance() {
    if (!m_instance) {
        m_shared = m_material;
        // With no material set, the copy starts from a default one, so the returned reference is
        // always valid.
        m_instance = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_material = AssetRef<Material>(m_material.Name(), m_instance);
    }
    return *m_instance;
}

void MeshRenderer::ReleaseMaterialInstance() {
    if (!m_instance) return;
    m_material = std::move(m_shared);
    m_shared = {};
    m_instance.reset();
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    if (!m_mesh) return Bounds(t.Position(), Vectors::Zero);
    const Bounds& local = m_mesh->LocalBounds();
    const Matrix4& m = t.WorldMatrix();
    // Each world axis of the box is spanned by the absolute rotated-and-scaled local extents.
    const glm::mat3 linear(m);
    // Turned 45 degrees about y, extents (1, 1, 1) reach 0.71 + 0.71 = 1.41 along x; without the
    // absolute values, terms of opposite sign would cancel.
    const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    Bounds world;
    world.center = Vector3(m * Vector4(local.center, 1.f));
    world.extents = absolute * local.extents;
    return world;
}

void MeshRenderer::OnEnable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

}  // namespace engine

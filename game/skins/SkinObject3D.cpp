/*
 * Prepares a freshly spawned skin object: centres it on its parent, sets the animator's interface
 * flag and swaps in the materials of the chosen variant.
 */
#include "game/skins/SkinObject3D.h"

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {
namespace {

void ApplyMaterial(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                   const std::vector<engine::AssetRef<engine::Material>>& materials, int materialIndex) {
    // Index 2 picks materials[1]; index 0 becomes -1 and returns, as does an index past the list
    // or an empty entry, so the renderers keep what they have.
    const int entry = materialIndex - 1;
    if (entry < 0 || entry >= static_cast<int>(materials.size()) || !materials[entry]) return;
    for (const engine::Ref<engine::MeshRenderer>& renderer : renderers) {
        if (engine::MeshRenderer* r = renderer.Get()) r->SetMaterial(materials[entry].Shared());
    }
}

}  // namespace

void SkinObject3D::Describe(engine::Fields<SkinObject3D>& f) {
    f("m_characterMaterials", &SkinObject3D::m_characterMaterials)("m_accessoryMaterials",
                                                                    &SkinObject3D::m_accessoryMaterials)(
        "m_characterRenderers", &SkinObject3D::m_characterRenderers)("m_accessoryRenderers",
                                                                      &SkinObject3D::m_accessoryRenderers)(
        "m_animStateInUIParamName", &SkinObject3D::m_animStateInUIParamName);
}

void SkinObject3D::Create(int materialIndex, bool isInUI) {
    // Drops any offset saved in the template; rotation and scale stay.
    GetTransform().SetLocalPosition(engine::Vector3(0.f));
    m_animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    if (isInUI) {
        if (engine::Animator* animator = m_animator.Get()) animator->SetBool(m_animStateInUIParamName, true);
    }
    // The character list decides whether the skin has variants: when it is empty, accessory
    // materials are not applied either. Otherwise the two lists are range-checked separately and
    // may differ in length.
    if (m_characterMaterials.empty()) return;
    ApplyMaterial(m_characterRenderers, m_characterMaterials, materialIndex);
    ApplyMaterial(m_accessoryRenderers, m_accessoryMaterials, materialIndex);
}

}  // namespace game

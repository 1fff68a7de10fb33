/*
 * Polls the skin system for the equipped character skin and dresses the body when the index
 * differs from the last one applied. Awake finds the renderer and the optional damage effect.
 * Start makes the first attempt and Update repeats it, so a skin system that registers late is
 * still picked up.
 */
#include "game/skins/CharacterSkinComponent.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/characters/MoverDamageColorEffect.h"
#include "game/skins/SkinSystem.h"

namespace game {

void CharacterSkinComponent::Describe(engine::Fields<CharacterSkinComponent>& f) {
    f("hats", &CharacterSkinComponent::hats);
}

void CharacterSkinComponent::Awake() {
    m_renderer = GetComponent<engine::MeshRenderer>();
    m_damageColorEffect = GetComponentInParent<MoverDamageColorEffect>();
    if (!m_renderer) engine::Log::Error("CharacterSkinComponent: no MeshRenderer on {}", GetGameObject().Name());
}

void CharacterSkinComponent::Start() { Refresh(); }

void CharacterSkinComponent::Update() { Refresh(); }

void CharacterSkinComponent::Refresh() {
    const SkinSystem* system = SkinSystem::Instance();
    const int skinIndex = system ? system->GetEquippedSkin(SkinCategory::Character) : -1;
    // Without a system skinIndex is -1, so the first test returns before system is dereferenced.
    if (skinIndex < 0 || skinIndex == m_prevSkinIndex || skinIndex >= system->SkinCount()) return;
    m_prevSkinIndex = skinIndex;
    const SkinData& skin = system->GetSkinData(skinIndex);
    // A skin without a hat of its name hides them all.
    for (const engine::Ref<engine::GameObject>& hat : hats) {
        if (engine::GameObject* object = hat.Get()) object->SetActive(object->Name() == skin.m_name);
    }
    engine::MeshRenderer* renderer = m_renderer.Get();
    if (!renderer) return;
    renderer->SetMesh(skin.m_mesh.Shared());
    renderer->SetMaterial(skin.m_material.Shared());
    // Comes after SetMaterial, since the effect takes its base colour from the renderer.
    if (MoverDamageColorEffect* effect = m_damageColorEffect.Get()) effect->RefreshBaseColor(*renderer);
}

}  // namespace game

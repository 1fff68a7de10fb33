/*
 * Keeps the weapon under a holder in step with the equipped weapon skin by polling. Start adopts a
 * weapon that is already there and records its skin index; Update compares that index with the
 * equipped one and swaps the object when they differ.
 */
#include "game/skins/WeaponSkinComponent.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/WeaponSkinObject.h"

namespace game {

WeaponSkinObject* WeaponSkinComponent::Weapon() const { return m_weaponSkin.Get(); }

engine::TrailRenderer* WeaponSkinComponent::Trail() const { return m_trailRenderer.Get(); }

void WeaponSkinComponent::Start() {
    WeaponSkinObject* weapon = GetGameObject().GetComponentInChildren<WeaponSkinObject>(true);
    if (!weapon) return;
    m_weaponSkin = weapon;
    const SkinSystem* system = SkinSystem::Instance();
    // Without a system the index is -1, so the first equipped skin that Update sees replaces this
    // weapon.
    m_weaponSkinIndex = system ? system->Table().GetSkinIndexByName(weapon->GetGameObject().Name()) : -1;
    m_trailRenderer = weapon->GetGameObject().GetComponentInChildren<engine::TrailRenderer>(true);
}

void WeaponSkinComponent::Update() {
    const SkinSystem* system = SkinSystem::Instance();
    const int equipped = system ? system->GetEquippedSkin(SkinCategory::Weapon) : -1;
    if (equipped < 0 || equipped == m_weaponSkinIndex) return;
    // Recorded before the spawn, so a skin that yields no object is not tried again on every
    // update.
    m_weaponSkinIndex = equipped;
    if (WeaponSkinObject* old = m_weaponSkin.Get()) GetWorld().Destroy(old->GetGameObject());
    m_weaponSkin = nullptr;
    m_trailRenderer = nullptr;
    SkinObjectBase* skin = SpawnSkinObject(equipped, GetTransform(), 0, false);
    if (!skin) return;
    m_weaponSkin = dynamic_cast<WeaponSkinObject*>(skin);
    m_trailRenderer = skin->GetGameObject().GetComponentInChildren<engine::TrailRenderer>(true);
}

}  // namespace game

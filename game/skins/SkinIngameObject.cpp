/*
 * Compares the category's equipped skin with the last one seen on every Update and, on a change,
 * replaces the spawned object and tells listeners.
 */
#include "game/skins/SkinIngameObject.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/skins/SkinObjectBase.h"
#include "game/skins/SkinSystem.h"

namespace game {

void SkinIngameObject::Describe(engine::Fields<SkinIngameObject>& f) {
    f("m_category", &SkinIngameObject::m_category)("m_materialIndex", &SkinIngameObject::m_materialIndex)(
        "m_skinParent", &SkinIngameObject::m_skinParent);
}

void SkinIngameObject::Update() {
    SkinSystem* system = SkinSystem::Instance();
    const int equipped = system ? system->GetEquippedSkin(m_category) : -1;
    if (equipped < 0 || equipped == m_currentSkinIndex) return;
    // Stored before the spawn, so a skin that fails to spawn logs one error instead of one per
    // frame.
    m_currentSkinIndex = equipped;
    if (SkinObjectBase* old = m_skin.Get()) GetWorld().Destroy(old->GetGameObject());
    engine::GameObject* parent = m_skinParent.Get();
    m_skin = SpawnSkinObject(equipped, parent ? parent->GetTransform() : GetTransform(), m_materialIndex, false);
    // Listeners get null when the spawn failed.
    OnSkinChangedEvent(m_skin.Get());
}

}  // namespace game

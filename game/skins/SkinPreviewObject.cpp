/*
 * Keeps one skin object on the preview stage. Update picks the index to follow and passes it to
 * Show, which the skin system can also call directly. Show ignores a repeated index, so calling it
 * every frame costs no respawn.
 */
#include "game/skins/SkinPreviewObject.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/skins/SkinObjectBase.h"
#include "game/skins/SkinSystem.h"

namespace game {
namespace {

// Walks the whole subtree, so nested objects land on the same layer as the root.
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace

void SkinPreviewObject::Describe(engine::Fields<SkinPreviewObject>& f) {
    f("m_category", &SkinPreviewObject::m_category)("m_materialIndex", &SkinPreviewObject::m_materialIndex)(
        "m_layerName", &SkinPreviewObject::m_layerName)(
        "m_useEquippedSkinInSelection", &SkinPreviewObject::m_useEquippedSkinInSelection)(
        "m_useSelectedSkin", &SkinPreviewObject::m_useSelectedSkin);
}

void SkinPreviewObject::Awake() {
    if (m_layerName.empty()) return;
    m_layer = engine::Layers::NameToLayer(m_layerName);
    if (m_layer < 0) engine::Log::Error("SkinPreviewObject: no layer named \"{}\"", m_layerName);
}

void SkinPreviewObject::Update() {
    if (!m_useSelectedSkin) return;
    SkinSystem* system = SkinSystem::Instance();
    if (!system) return;
    // m_category matters in the equipped case; the selected index is shown whatever its category.
    Show(m_useEquippedSkinInSelection ? system->GetEquippedSkin(m_category) : system->m_selectedSkinIndex);
}

void SkinPreviewObject::Show(int skinIndex) {
    if (skinIndex < 0 || skinIndex == m_currentSkinIndex) return;
    // Recorded before the spawn, so a failed spawn is not retried every frame.
    m_currentSkinIndex = skinIndex;
    if (SkinObjectBase* old = m_skin.Get()) GetWorld().Destroy(old->GetGameObject());
    m_skin = SpawnSkinObject(skinIndex, GetTransform(), m_materialIndex, true);
    // m_layer is negative when no name was given or the name is unknown; the copy then keeps its
    // template's layers.
    if (SkinObjectBase* skin = m_skin.Get(); skin && m_layer >= 0) SetLayerRecursively(skin->GetGameObject(), m_layer);
}

}  // namespace game

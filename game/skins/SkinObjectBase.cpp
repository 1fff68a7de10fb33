/*
 * Turns a skin index into a live object under a parent by looking up its template, instantiating
 * it and running Create on its root component.
 */
#include "game/skins/SkinObjectBase.h"

#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/skins/SkinSystem.h"

namespace game {

SkinObjectBase* SpawnSkinObject(int skinIndex, engine::Transform& parent, int materialIndex, bool isInUI) {
    SkinSystem* system = SkinSystem::Instance();
    const engine::AssetRef<engine::Template>* prefab = system ? system->GetSkinPrefab(skinIndex) : nullptr;
    // A null pointer means no system or a bad index; an empty reference means a table row without
    // an object.
    if (!prefab || !*prefab) {
        engine::Log::Error("Skin {} has no object to show", skinIndex);
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*prefab, &parent);
    SkinObjectBase* skin = object.GetComponent<SkinObjectBase>();
    if (!skin) {
        engine::Log::Error("Skin {}: the root of {} carries no skin object", skinIndex, prefab->Name());
        object.GetWorld().Destroy(object);
        return nullptr;
    }
    // Runs after parenting, so a local position set in Create is relative to the parent.
    skin->Create(materialIndex, isInUI);
    return skin;
}

}  // namespace game

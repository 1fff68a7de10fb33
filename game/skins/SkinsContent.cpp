/*
 * Ties the C++ types of the skin components to the names that content writes as a component's
 * type. It has to run before content using those names is instantiated. The strings are what
 * content refers to, so changing one means changing the content that uses it.
 */
#include "game/skins/SkinsContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/skins/CharacterSkinComponent.h"
#include "game/skins/SkinIngameObject.h"
#include "game/skins/SkinObject3D.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/WeaponSkinComponent.h"
#include "game/skins/WeaponSkinObject.h"

namespace game {

void RegisterSkinsContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    components.Register<SkinSystem>("SkinSystem");
    components.Register<SkinObject3D>("SkinObject3D");
    components.Register<WeaponSkinObject>("WeaponSkinObject");
    components.Register<SkinIngameObject>("SkinIngameObject");
    components.Register<SkinPreviewObject>("SkinPreviewObject");
    components.Register<SkinPreviewCamera>("SkinPreviewCamera");
    components.Register<CharacterSkinComponent>("CharacterSkinComponent");
    components.Register<WeaponSkinComponent>("WeaponSkinComponent");
}

}  // namespace game

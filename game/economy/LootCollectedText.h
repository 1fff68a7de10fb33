#pragma once
// The floating "+12" (or "+30 EXP") shown where loot or experience was gained. It lives in the game manager's
// collected-text pool, which places it; Show fills it in and starts the DestroyTimer on its object that takes it
// back to the pool.
//
// The world draws meshes, not sprites, so the icon beside the amount is a mesh whose material is chosen per
// kind; it is hidden for experience.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/ILootCollectedText.h"

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class LootCollectedText final : public engine::Component, public ILootCollectedText {
public:
    static void Describe(engine::Fields<LootCollectedText>& f);
    engine::Ref<engine::TextRenderer> m_text;
    engine::Ref<engine::MeshRenderer> m_icon;                          // optional
    std::vector<engine::AssetRef<engine::Material>> m_iconMaterialsByType;   // by LootType

    void Show(ObjectHandle handle, LootType type, int amount, const engine::Color& color) override;

    // "+{amount}" abbreviated ("{amount}" when negative), with " EXP" for LootType::Invalid.
    static std::string TextFor(LootType type, int amount);
};

}  // namespace game

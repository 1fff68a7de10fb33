/*
 * Checks that scene objects follow the skin system: the body and the hand wear the equipped skins,
 * while the preview stage shows the highlighted one. A test changes the system's state, runs
 * frames and then inspects the objects. The frames matter because the hand, for one, compares
 * skins in its Update and not inside the equip call.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/skins/CharacterSkinComponent.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinsTestWorld.h"
#include "game/skins/WeaponSkinComponent.h"
#include "game/skins/WeaponSkinObject.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// A hero as the shipped one is built: the body wears the character skin, two hats named like skins, and a hand
// that holds the first weapon already.
class SkinWearersTest : public SkinsTestWorld {
protected:
    // The base set-up has to come first: it adds weapon/Axe, which the hero's hand contains, and
    // creates the skin system, which the hand's Start asks for the Axe's index. The one frame lets
    // the components start before a test looks at them.
    void SetUp() override {
        SkinsTestWorld::SetUp();
        AddContent("hero", R"({"object": {"name": "Hero", "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "m_mesh": "cube", "m_material": "mat/blue"},
                {"type": "CharacterSkinComponent", "hats": [{"ref": "Hats/Knight"}, {"ref": "Hats/King"}]}]},
            {"name": "Hats", "children": [{"name": "Knight", "active": false}, {"name": "King", "active": false}]},
            {"name": "Hand", "components": [{"type": "WeaponSkinComponent"}],
             "children": [{"template": "weapon/Axe", "name": "Axe"}]}]}})");
        m_hero = &engine::Instantiate(*Content().FindTemplate("hero"));
        Frames(1);
    }
    // The path is relative to the hero and must name an existing child, since the result of Find
    // is used directly.
    engine::GameObject& Child(const std::string& path) const { return m_hero->GetTransform().Find(path)->GetGameObject(); }
    engine::GameObject* m_hero = nullptr;
};

TEST_F(SkinWearersTest, BodyTakesTheEquippedSkinsMeshMaterialAndHat) {
    const engine::MeshRenderer& body = *Child("Body").GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(body.GetMaterial()->color, engine::Color(0.f, 0.f, 1.f, 1.f));
    m_store.coins = 100;
    // Equipping needs an unlocked skin, so Knight is bought first with exactly its price of 100.
    ASSERT_TRUE(m_system->BuySkin(kKnight, "skin_selection_buy"));
    ASSERT_TRUE(m_system->EquipSkin(kKnight));
    Frames(1);
    EXPECT_EQ(body.GetMesh(), Content().Find<engine::Mesh>("sphere").get());
    EXPECT_EQ(body.GetMaterial()->color, engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(Child("Hats/Knight").ActiveSelf());
    EXPECT_FALSE(Child("Hats/King").ActiveSelf());

    // A skin no hat is named after hides them all.
    ASSERT_TRUE(m_system->EquipSkin(kWoodcutter));
    Frames(1);
    EXPECT_FALSE(Child("Hats/Knight").ActiveSelf());
    EXPECT_FALSE(Child("Hats/King").ActiveSelf());
}

// The object under the hand is named Axe, which is row 1, and the store's equipped weapon is also
// 1. Update therefore sees no difference and leaves the object alone.
TEST_F(SkinWearersTest, HandKeepsTheWeaponItStartedWithUntilAnotherIsEquipped) {
    const WeaponSkinComponent& hand = *Child("Hand").GetComponent<WeaponSkinComponent>();
    WeaponSkinObject* first = hand.Weapon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hand.CurrentSkinIndex(), kAxe);
    Frames(2);
    EXPECT_EQ(hand.Weapon(), first);

    ASSERT_TRUE(m_system->EquipSkin(kRoyalScepter));
    Frames(2);
    ASSERT_NE(hand.Weapon(), nullptr);
    EXPECT_EQ(hand.Weapon()->GetGameObject().Name(), "Royal Scepter");
    // One child means the Axe is gone, not merely joined by the new weapon.
    EXPECT_EQ(Child("Hand").GetTransform().Children().size(), 1u);
}

TEST_F(SkinWearersTest, PreviewFollowsTheHighlightedSkinAtOnce) {
    AddContent("preview", R"({"object": {"name": "Stage", "components": [
        {"type": "SkinPreviewObject", "m_category": "Weapon", "m_layerName": "UI"}]}})");
    SkinPreviewObject& preview = *engine::Instantiate(*Content().FindTemplate("preview")).GetComponent<SkinPreviewObject>();
    // Hammer is still locked at this point; highlighting it is enough for the preview to show it.
    m_system->m_selectedSkinIndex = kHammer;
    Frames(1);
    ASSERT_NE(preview.Skin(), nullptr);
    SkinObjectBase* shown = preview.Skin();
    EXPECT_EQ(shown->GetGameObject().Name(), "Hammer");
    EXPECT_EQ(shown->GetGameObject().Layer(), engine::Layers::NameToLayer("UI"));
    Frames(3);
    EXPECT_EQ(preview.Skin(), shown);   // unchanged highlight: the same copy
    m_system->m_selectedSkinIndex = kAxe;
    Frames(1);
    EXPECT_EQ(preview.Skin()->GetGameObject().Name(), "Axe");
}

}  // namespace
}  // namespace game::testing

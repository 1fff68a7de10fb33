// Pets on the shipped content, headless, with a fixed seed: the cat waiting in the first world is taken for a
// rewarded ad watched to the end, then follows the hero, jumps back beside the hero when left too far behind,
// comes along into the next world, adds its bonus to the hero's speed once, and is still with the hero after a
// restart.
#include "ads/GameRewardedAdButton.h"
#include "app/tallowmere/SessionScenario.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/PetInput.h"
#include "game/characters/PetTrigger.h"
#include "game/characters/PlayerPetSpawner.h"
#include "game/characters/PetMinion.h"
#include "game/economy/LootHolder.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"
#include "ui/game/UIGetPet.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

constexpr const char* kCat = "pet_cat";

class PetScenario : public SessionScenario {
protected:
    void SetUp() override {
        SessionScenario::SetUp();
        m_options.seed = 3;
        m_options.adsInitDelay = 0;
        m_options.adWatch = "finish";
    }
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    void LaunchAndReady() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        ASSERT_TRUE(RunUntil([] { return GameManager::Ads() && GameManager::Ads()->IsAdReady(1); }, 10));
        Engine().RunFrames(30);
    }
    static engine::GameObject& Player() { return *GameManager::CurrentLevel()->Player(); }
    static engine::Vector3 PlayerPos() { return Player().GetTransform().Position(); }
    static void PutPlayer(const engine::Vector3& position) {
        Player().GetComponent<engine::Rigidbody>()->SetPosition(position);
    }
    static float Speed() { return Player().GetComponent<CharacterStatus>()->GetStats().movementSpeed; }
    static std::vector<PetInput*> Pets(std::string_view id) {
        std::vector<PetInput*> all, found;
        GameManager::CurrentLevel()->GetGameObject().GetComponentsInChildren(all);
        for (PetInput* pet : all) {
            if (pet->m_id == id) found.push_back(pet);
        }
        return found;
    }
    static float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
        return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
    }
    static const PetSaveData* Saved(std::string_view id) {
        return GameManager::Instance()->SaveManager().GetPetSaveData(id);
    }
};

TEST_F(PetScenario, ACatTakenByAdFollowsTeleportsComesAlongAddsItsBonusAndStaysAfterARestart) {
    LaunchAndReady();
    std::vector<PetInput*> waiting = Pets(kCat);
    ASSERT_EQ(waiting.size(), 1u) << "the cat waits in the first world";
    PetInput& cat = *waiting.front();
    const engine::Ref<PetInput> catRef = &cat;
    EXPECT_EQ(cat.State(), PetState::Idle);
    EXPECT_EQ(Saved(kCat), nullptr);
    const float speedBefore = Speed();
    const float bonus = cat.m_statValue;

    // Walking up to the cat opens its offer; walking away closes it and takes nothing.
    const engine::Vector3 start = PlayerPos();
    PutPlayer(cat.GetPosition());
    Engine().RunFrames(10);
    PetTrigger& trigger = *cat.GetGameObject().GetComponentInChildren<PetTrigger>();
    auto* offer = dynamic_cast<UIGetPet*>(trigger.Window());
    ASSERT_NE(offer, nullptr) << "walking up to the cat opens its offer";
    EXPECT_EQ(offer->m_headerText->GetText(), "YOU FOUND A CAT");
    EXPECT_EQ(offer->m_textStat->GetText(), "SPEED +10");
    PutPlayer(start);
    Engine().RunFrames(30);
    EXPECT_FALSE(offer->IsActiveAndEnabled()) << "leaving the cat closes its offer";
    EXPECT_EQ(Saved(kCat), nullptr);

    PutPlayer(cat.GetPosition());
    Engine().RunFrames(10);
    ASSERT_EQ(trigger.Window(), offer);
    ASSERT_TRUE(RunUntil([&] { return offer->m_rvButtonGetPet->CanBePressed(); }, 5));
    offer->m_rvButtonGetPet->GetButton()->Press();
    ASSERT_TRUE(RunUntil([&] { return Saved(kCat) && Saved(kCat)->state == PetSaveState::Equipped; }, 40))
        << "the ad is watched to the end";
    Engine().RunFrames(30);
    EXPECT_FALSE(offer->IsActiveAndEnabled()) << "the offer closes once the cat is taken";
    ASSERT_TRUE(catRef);
    EXPECT_EQ(cat.State(), PetState::FollowPlayer) << "the cat follows without a reload";
    EXPECT_NEAR(Speed(), speedBefore + bonus, 1e-4f) << "its bonus counts once";

    // Left within its range the cat walks after the hero and comes to rest about m_epsilon away.
    const engine::Vector3 near = cat.GetPosition() + engine::Vector3(4.f, 0.f, 0.f);
    PutPlayer(near);
    ASSERT_TRUE(RunUntil([&] { return HorizontalDistance(cat.GetPosition(), PlayerPos()) < cat.m_epsilon + 0.6f; }, 8))
        << "the cat walks up to the hero";
    EXPECT_GT(HorizontalDistance(cat.GetPosition(), PlayerPos()), 0.4f) << "and stops short of the hero";

    // Left beyond the tuning's range it jumps to m_epsilon from the hero, on the side it came from.
    const float range = GameManager::Data()->m_petMinRangeToTeleport;
    const engine::Vector3 catBefore = cat.GetPosition();
    PutPlayer(catBefore + engine::Vector3(0.f, 0.f, -(range + 3.f)));
    Engine().RunFrames(3);
    const engine::Vector3 offset = cat.GetPosition() - PlayerPos();
    EXPECT_LT(glm::length(offset), cat.m_epsilon + 0.5f) << "the cat is beside the hero at once";
    EXPECT_GT(offset.z, 0.f) << "on the side it came from";

    // Into the next world: the cat comes along at the first place beside the spawner, along world -X.
    GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentLevelIndex() == 1 && !GameManager::Instance()->IsSwitchingLevel(); }, 20));
    std::vector<PetInput*> along = Pets(kCat);
    ASSERT_EQ(along.size(), 1u) << "the cat came along";
    PlayerPetSpawner& spawner = *Player().GetComponentInChildren<PlayerPetSpawner>();
    ASSERT_EQ(spawner.GetPets().size(), 1u);
    EXPECT_EQ(spawner.GetPets().front().Get(), along.front());
    EXPECT_EQ(along.front()->State(), PetState::FollowPlayer);
    EXPECT_FLOAT_EQ(along.front()->m_epsilon, spawner.m_startEpsilon);
    EXPECT_NEAR(Speed(), speedBefore + bonus, 1e-4f);

    // And after a restart.
    ASSERT_TRUE(GameManager::Instance()->SaveManager().Save());
    LaunchAndReady();
    ASSERT_NE(Saved(kCat), nullptr);
    EXPECT_EQ(Saved(kCat)->state, PetSaveState::Equipped);
    std::vector<PetInput*> again = Pets(kCat);
    ASSERT_EQ(again.size(), 1u) << "the cat is brought in by the spawner, not waiting at its spot";
    EXPECT_EQ(again.front()->State(), PetState::FollowPlayer);
    EXPECT_NEAR(Speed(), speedBefore + bonus, 1e-4f);
}

// Three pets taken earlier come along into a world lined up along world -X at 1, 1.5 and 2 from the spawner, and
// each adds its own stat once. Putting on the royal skin brings the skin-bound pet first in line with the stack
// on its back; taking it off puts the stack back on the hero and sends the pet away.
TEST_F(PetScenario, EquippedPetsLineUpAndTheRoyalSkinLendsTheStackToItsPet) {
    LaunchAndReady();
    const Stats before = Player().GetComponent<CharacterStatus>()->GetStats();
    for (const char* id : {"pet_dog", "pet_fox", "pet_bunny"}) {
        GameManager::Instance()->SaveManager().SetPetSaveState(id, PetSaveState::Equipped);
    }
    GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentLevelIndex() == 1 && !GameManager::Instance()->IsSwitchingLevel(); }, 20));
    CharacterStatus& status = *Player().GetComponent<CharacterStatus>();
    PlayerPetSpawner& spawner = *Player().GetComponentInChildren<PlayerPetSpawner>();
    const std::vector<engine::Ref<PetInput>> pets = spawner.GetPets();
    ASSERT_EQ(pets.size(), 3u);
    const char* order[] = {"pet_dog", "pet_fox", "pet_bunny"};
    const float distances[] = {1.f, 1.5f, 2.f};
    for (size_t i = 0; i < pets.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_TRUE(pets[i]);
        EXPECT_EQ(pets[i]->m_id, order[i]);
        EXPECT_FLOAT_EQ(pets[i]->m_epsilon, distances[i]);
        EXPECT_EQ(Pets(order[i]).size(), 1u) << "the one brought along, none waiting at its spot";
    }
    const Stats with = status.GetStats();
    EXPECT_EQ(with.strength, before.strength + 1) << "the dog";
    EXPECT_EQ(with.lootValue, before.lootValue + 1) << "the fox";
    EXPECT_EQ(with.lootCapacity, before.lootCapacity + 10) << "the bunny";
    EXPECT_EQ(with.maxHealth, before.maxHealth);

    LootHolder& holder = *Player().GetComponentInChildren<LootHolder>();
    engine::Transform& anchor = *holder.LootStackAnchor();
    engine::Transform* ownParent = anchor.Parent();
    const int king = SkinSystem::Instance()->Table().GetSkinIndexByName(GameConstants::royalSkinName);
    const int farmer = SkinSystem::Instance()->GetEquippedSkin(SkinCategory::Character);
    ASSERT_GE(king, 0);
    ASSERT_NE(farmer, king);
    ASSERT_TRUE(SkinSystem::Instance()->EquipSkin(king));
    Engine().RunFrames(2);
    PetInput* royal = spawner.RoyalPet();
    ASSERT_NE(royal, nullptr) << "the royal skin brings its pet";
    ASSERT_EQ(spawner.GetPets().size(), 4u);
    EXPECT_EQ(spawner.GetPets().front().Get(), royal) << "first in line";
    EXPECT_FLOAT_EQ(royal->m_epsilon, 1.f);
    EXPECT_FLOAT_EQ(spawner.GetPets()[3]->m_epsilon, 2.5f) << "the others step back one place";
    EXPECT_EQ(&anchor.Parent()->GetGameObject(), royal->GetComponent<PetMinion>()->m_lootStackBottom.Get())
        << "the stack rides on the pet";
    EXPECT_EQ(status.GetStats().maxHealth, before.maxHealth + static_cast<int>(royal->m_statValue));

    ASSERT_TRUE(SkinSystem::Instance()->EquipSkin(farmer));
    Engine().RunFrames(3);
    EXPECT_EQ(anchor.Parent(), ownParent) << "the stack is back on the hero";
    EXPECT_EQ(spawner.RoyalPet(), nullptr);
    EXPECT_TRUE(Pets(GameConstants::royalPetMinionId).empty()) << "the pet has left";
    EXPECT_EQ(Saved(GameConstants::royalPetMinionId)->state, PetSaveState::Locked);
    EXPECT_EQ(status.GetStats().maxHealth, before.maxHealth);
}

}  // namespace
}  // namespace game

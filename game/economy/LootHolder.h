#pragma once
// The carried inventory of a character (the player and each minion): the true count of every loot kind, within
// the carrying capacity, and a bounded stack of loot objects on the carrier's back that only pictures it. Loot is
// collected by walking over it (the holder's trigger volume), added by rewards, and paid out into
// constructions and the like, the stack objects flying off to where they were paid.
//
// Sections: designer values · ILootHolder · stack · seams for the HUD and analytics · hooks · run-time state.

#include "core/ObjectHandle.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/ILootHolder.h"
#include "game/shared/LootType.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class CharacterStatus;
class IMinionLootSource;
class Loot;
class SquashEffect;

class LootHolder final : public engine::Component, public ILootHolder {
public:
    static void Describe(engine::Fields<LootHolder>& f);
    float m_maxStackHeight = 1;            // metres: height of one stack column before the next one starts
    int m_maxLootCount = 15;               // stack objects at which the stack counts as full, >= 0
    float m_removeLootDelay = 0.3f;        // seconds between successive objects flying on or off the stack
    int m_maxLootToSpawnOnRemove = 10;     // most objects created for one add or one payment, >= 0
    engine::Ref<engine::GameObject> m_lootParentTrans;        // the back anchor the stack is laid out on
    engine::Ref<CharacterStatus> m_charStatus;                // the carrier
    engine::Ref<engine::GameObject> m_inventoryFullIndicator; // optional; shown when the level's kind is full
    engine::Ref<SquashEffect> m_stackBounce;                  // optional; played when a piece lands on the stack

    void Link(engine::DecodeContext& context);

    // --- ILootHolder
    bool IsInitialized() const override { return m_initialized; }
    int GetLootCount(LootType type) const override;
    void GetStackLootTypes(std::vector<LootType>& out) const override;
    int AddLoot(LootType type, int count, bool feedback, std::optional<engine::Vector3> spawnPosition,
                std::optional<engine::Quaternion> spawnRotation, bool addToStack, bool ignoreLimit) override;
    void RemoveLoot(LootType type, int count, const engine::Vector3& targetPosLocal,
                    engine::Transform* parent) override;
    void CollectLyingLoot() override;
    engine::Transform* LootStackAnchor() const override;
    void CollectLootObject(Loot& loot);

    bool HasReachedCapacity(LootType type) const;
    bool IsStackFull() const { return static_cast<int>(m_lootStack.size()) >= m_maxLootCount; }
    bool IsPlayer() const { return m_isPlayer; }
    bool IsMinion() const { return m_isMinion; }
    // A minion's holder gathers only its loot miner's kind; every other holder gathers everything.
    bool GathersKind(LootType type) const;

    // --- stack
    int GetLootCountOnStack(LootType type) const;
    int StackSize() const { return static_cast<int>(m_lootStack.size()); }
    Loot* StackObject(int index) const;   // bottom first; null when out of range
    // Where stack object number currentStackCount goes, in the back anchor's space (before the half-height lift).
    engine::Vector3 GetNextLootPos(int currentStackCount) const;
    void PushBackLootObject(Loot& loot, const engine::Vector3& pos, bool spawnFeedback, float delay);
    void RemoveLootObject(Loot& loot, const engine::Vector3& targetPosLocal, engine::GameObject* parent, float delay);
    void OnLootDestroyed(Loot& loot);
    void BounceStack();
    engine::GameObject* BackAnchor() const;

    // --- seams. The HUD flies a counter flyer for kinds that fly to the UI (kind, amount, world position of the
    // pickup); analytics report every change of the player's gold (signed amount).
    static engine::Event<LootType, int, engine::Vector3>& OnLootFlyerRequested();
    static engine::Event<int>& OnGoldChanged();

    // --- hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { OnLootContact(other); }
    void OnTriggerStay(engine::Collider& other) override { OnLootContact(other); }

private:
    bool IsCarrierDead() const;
    int CapacityLeft(LootType type) const;   // INT_MAX with the capacity rule off and for gold
    void AddToCount(LootType type, int amount);   // amount > 0; saturates at INT_MAX
    bool CapacityRuleOn() const;
    void OnLootContact(engine::Collider& other);
    void CollectParkedLoot();
    void RestoreSavedInventory();
    // Creates the pooled object and shows it at the next stack place at once.
    void PlaceOnStack(Loot& loot, ObjectHandle handle, const engine::Quaternion& rotation, float delay);
    void SpawnCollectedText(LootType type, int count, const engine::Vector3& position) const;

    std::vector<engine::Ref<Loot>> m_lootStack;   // bottom first
    std::array<int, kLootTypeCount> m_lootTypeCounts {};
    bool m_isPlayer = false;
    bool m_initialized = false;
    bool m_isMinion = false;                      // the carrier is tagged "Minion"
    engine::Ref<IMinionLootSource> m_minionLootSource;
    LootType m_levelLootType = LootType::Wood;
};

}  // namespace game

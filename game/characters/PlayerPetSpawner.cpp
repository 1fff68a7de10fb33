/*
 * Creates the player's equipped pets, keeps the list of them and moves the loot stack onto the
 * skin-bound pet and back. Awake records where the stack's anchor belongs, Start creates pets from
 * the save record, and Update then compares the worn skin with m_petMinionInput and equips or
 * releases that pet on a difference. A pet's place in the list sets its follow distance, and the
 * list is also what ForEachEquippedPet walks to report stat bonuses.
 */
#include "game/characters/PlayerPetSpawner.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/PetInput.h"
#include "game/characters/PetMinion.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"

#include <algorithm>

namespace game {

void PlayerPetSpawner::Describe(engine::Fields<PlayerPetSpawner>& f) {
    f("m_startEpsilon", &PlayerPetSpawner::m_startEpsilon)("m_epsilonDelta", &PlayerPetSpawner::m_epsilonDelta)
     ("m_spawnOffsetDirection", &PlayerPetSpawner::m_spawnOffsetDirection)
     ("m_playerLootHolder", &PlayerPetSpawner::m_playerLootHolder);
}

// Must run before any pet takes the stack, because afterwards the anchor's parent and local pose
// would be the pet's. An anchor without a parent leaves the reference empty, and PutLootStackBack
// then does nothing.
void PlayerPetSpawner::Awake() {
    const ILootHolder* holder = m_playerLootHolder.Get();
    const engine::Transform* anchor = holder ? holder->LootStackAnchor() : nullptr;
    if (!anchor) return;
    if (engine::Transform* parent = anchor->Parent()) m_playerLootParentTransDefaultParent = &parent->GetGameObject();
    m_defaultPos = anchor->LocalPosition();
    m_defaultRotation = anchor->LocalRotation();
    m_defaultScale = anchor->LocalScale();
}

// Pets list themselves when they start to follow and Start lists them again, so a repeat must have
// no effect.
void PlayerPetSpawner::RegisterPet(PetInput& pet) {
    const bool listed = std::any_of(m_pets.begin(), m_pets.end(), [&](const auto& ref) { return ref.Get() == &pet; });
    if (!listed) m_pets.emplace_back(&pet);
}

// With a start of 1 and a delta of 0.5, counts 0, 1 and 2 give distances 1, 1.5 and 2, so pets
// queue up instead of resting on one spot. The offset equals that distance only when the direction
// has length 1.
engine::Vector3 PlayerPetSpawner::GetPetSpawnPos(int count, float& epsilon) const {
    epsilon = m_startEpsilon + static_cast<float>(count) * m_epsilonDelta;
    return GetTransform().Position() + m_spawnOffsetDirection * epsilon;
}

PetInput* PlayerPetSpawner::SpawnPet(const engine::Template& source, int count) {
    float epsilon = 0.f;
    const engine::Vector3 position = GetPetSpawnPos(count, epsilon);
    LevelManager* level = LevelManager::Instance();
    engine::GameObject& object = engine::Instantiate(source, position, GetTransform().Rotation(),
                                                     level ? &level->GetTransform() : nullptr);
    PetInput* pet = object.GetComponent<PetInput>();
    if (!pet) return nullptr;
    // Replaces the template's own value, so that the pet's follow distance matches where it was
    // placed.
    pet->m_epsilon = epsilon;
    return pet;
}

void PlayerPetSpawner::Start() {
    const GameManagerData* tuning = GameManager::Data();
    // Fetched before the early return below, because Update needs it even when the save has no pet
    // list yet.
    m_royalPetPrefab = tuning ? tuning->GetPetPrefab(GameConstants::royalPetMinionId) : nullptr;
    GameManager* manager = GameManager::Instance();
    const SaveData* record = manager ? &manager->SaveManager().Data() : nullptr;
    if (!tuning || !record || !record->m_pets) return;
    const List<std::optional<PetSaveData>>& saved = *record->m_pets;
    for (int i = 0; i < saved.Count(); ++i) {
        if (!saved[i] || !saved[i]->id || saved[i]->state != PetSaveState::Equipped) continue;
        const std::string& id = *saved[i]->id;
        const engine::Template* source = tuning->GetPetPrefab(id);
        if (!source) continue;
        if (id == GameConstants::royalPetMinionId) {
            // Taking this route also sets m_petMinionInput, which keeps Update from creating a
            // second one.
            EquipRoyalPet();
        } else if (PetInput* pet = SpawnPet(*source, static_cast<int>(m_pets.size()))) {
            RegisterPet(*pet);
        }
    }
}

// Count 0 places the pet nearest to the player. Its save entry should already be Equipped when
// this is called, since the pet reads the entry as it wakes and otherwise starts frozen.
PetInput* PlayerPetSpawner::EquipRoyalPet() {
    PetInput* pet = m_royalPetPrefab ? SpawnPet(*m_royalPetPrefab, 0) : nullptr;
    if (!pet) return nullptr;
    m_petMinionInput = pet;
    // The pet listed itself when it was created; the skin-bound pet goes first instead.
    std::erase_if(m_pets, [&](const auto& ref) { return ref.Get() == pet; });
    // The first place gives the shortest follow distance, and the pets behind it each move back by
    // one.
    m_pets.insert(m_pets.begin(), engine::Ref<PetInput>(pet));
    if (PetMinion* carrier = pet->GetComponent<PetMinion>()) {
        ILootHolder* holder = m_playerLootHolder.Get();
        engine::Transform* anchor = holder ? holder->LootStackAnchor() : nullptr;
        if (engine::GameObject* bottom = carrier->m_lootStackBottom.Get(); anchor && bottom) {
            anchor->SetParent(&bottom->GetTransform(), false);
            // The anchor sits exactly on the pet's mount: no offset, the identity rotation (w
            // comes first) and, below, unit scale.
            anchor->SetLocalPositionAndRotation(engine::Vector3(0.f), engine::Quaternion(1.f, 0.f, 0.f, 0.f));
            anchor->SetLocalScale(engine::Vector3(1.f));
        }
        carrier->m_playerStatus = GetComponentInParent<CharacterStatus>();
    }
    // The insertion shifted the indices, so the distances are worked out afresh. Only the epsilon
    // output is used; the returned position is dropped, and no pet is moved here.
    for (size_t i = 0; i < m_pets.size(); ++i) {
        if (PetInput* listed = m_pets[i].Get()) GetPetSpawnPos(static_cast<int>(i), listed->m_epsilon);
    }
    return pet;
}

// Restores the parent first and the local pose after it, since the recorded values are relative to
// that parent.
void PlayerPetSpawner::PutLootStackBack() {
    ILootHolder* holder = m_playerLootHolder.Get();
    engine::Transform* anchor = holder ? holder->LootStackAnchor() : nullptr;
    engine::GameObject* parent = m_playerLootParentTransDefaultParent.Get();
    if (!anchor || !parent) return;
    anchor->SetParent(&parent->GetTransform(), false);
    anchor->SetLocalPositionAndRotation(m_defaultPos, m_defaultRotation);
    anchor->SetLocalScale(m_defaultScale);
}

void PlayerPetSpawner::Update() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    SaveDataManager& save = manager->SaveManager();
    // The skin decides, not the pet's entry: if the record says Equipped but the skin is not worn,
    // Start creates the pet and the first update here releases it again.
    const bool wearsRoyalSkin = save.HasRoyalSkinEquipped();
    if (wearsRoyalSkin && !m_petMinionInput && m_royalPetPrefab) {
        // Must come before EquipRoyalPet, because the new pet follows only if it finds its entry
        // Equipped.
        save.SetPetSaveState(GameConstants::royalPetMinionId, PetSaveState::Equipped);
        EquipRoyalPet();
    } else if (!wearsRoyalSkin && m_petMinionInput) {
        // The pet sees its entry and leaves in its own update; the stack must not leave with it.
        save.SetPetSaveState(GameConstants::royalPetMinionId, PetSaveState::Locked);
        PutLootStackBack();
        // Cleared at once, so this branch does not repeat and putting the skin back on creates a
        // new pet.
        m_petMinionInput = nullptr;
    }
}

// Pets that no longer exist leave empty references in the list, and these are skipped, so their
// bonus stops counting.
void PlayerPetSpawner::ForEachEquippedPet(const std::function<void(StatType, float)>& visit) const {
    for (const engine::Ref<PetInput>& ref : m_pets) {
        if (const PetInput* pet = ref.Get()) visit(pet->m_statType, pet->m_statValue);
    }
}

}  // namespace game

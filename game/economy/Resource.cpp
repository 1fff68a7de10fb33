/*
 * Harvests a resource: loot is thrown, experience granted, an effect and perhaps a buff pick-up
 * spawned, and the object removed from the world. Awake caches the optional components the other
 * methods rely on, and Start registers the resource with the level. DestroyMeAndSpawnLoot and
 * DestroyMe share m_destroyed, so whichever runs first turns a later call of either into a no-op.
 * SpawnLoot ignores that flag and can be called repeatedly.
 */
#include "game/economy/Resource.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/GroundChecker.h"
#include "game/economy/EffectPool.h"
#include "game/economy/Loot.h"
#include "game/economy/RigidbodyDisabler.h"
#include "game/economy/SquashEffect.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game {

void Resource::Describe(engine::Fields<Resource>& f) {
    f("m_lootType", &Resource::m_lootType)("m_lootValue", &Resource::m_lootValue)
     ("m_lootSpawnCount", &Resource::m_lootSpawnCount)("m_expForPlayer", &Resource::m_expForPlayer)
     ("m_lootSpawnForceScale", &Resource::m_lootSpawnForceScale)("m_lootSpawnForceAdd", &Resource::m_lootSpawnForceAdd)
     ("m_rndForceAngle", &Resource::m_rndForceAngle)("m_destroyParticle", &Resource::m_destroyParticle)
     ("m_particleSpawnPos", &Resource::m_particleSpawnPos)("m_cutSoundId", &Resource::m_cutSoundId)
     ("m_hitEffect", &Resource::m_hitEffect);
}

void Resource::Link(engine::DecodeContext& context) {
    // Both ends are checked, because the enum can also name something that is no real loot kind.
    if (Index(m_lootType) < 0 || Index(m_lootType) >= kLootTypeCount) {
        context.Fail("a resource needs a real loot kind (Wood, Stone, Gold or GoldBar), not " +
                     std::string(engine::EnumToName(m_lootType)));
    }
    // Zero is valid in all three fields: with m_lootSpawnCount 0 no loot is thrown, but the buff
    // roll still happens.
    if (m_lootValue < 0) context.Fail("m_lootValue must not be negative");
    if (m_lootSpawnCount < 0) context.Fail("m_lootSpawnCount must not be negative");
    if (m_expForPlayer < 0) context.Fail("m_expForPlayer must not be negative");
}

// ---------------------------------------------------------------------------------------------- hooks

void Resource::Awake() {
    m_groundChecker = GetComponent<GroundChecker>();
    m_rigidbodyDisabler = GetComponent<RigidbodyDisabler>();
    // Any ICharacterStatus on the object makes this a mere description of a drop: the kill height
    // and DestroyMeAndSpawnLoot are then ignored, while SpawnLoot still works.
    m_isCharacter = GetComponent<ICharacterStatus>() != nullptr;
    m_hitSquash = GetGameObject().GetComponentInParent<SquashEffect>();
    // The id is handed over once, so changing m_cutSoundId afterwards does not reach the cue.
    m_cutSound.SetId(m_cutSoundId);
}

void Resource::Start() {
    if (LevelManager* level = LevelManager::Instance()) level->AddResource(*this);
}

// A character's own death handler deals with its fall (it still drops its loot).
void Resource::FixedUpdate() {
    if (m_isCharacter) return;
    const LevelManager* level = LevelManager::Instance();
    // Without a level there is no kill height, and nothing is removed.
    if (!m_destroyed && level && GetTransform().Position().y < level->m_killY) DestroyMe();
}

// ---------------------------------------------------------------------------------------------- harvest

engine::Vector3 Resource::Position() const { return GetTransform().Position(); }

bool Resource::IsGrounded() const {
    const GroundChecker* checker = m_groundChecker.Get();
    // A resource without a GroundChecker counts as grounded, so it can be cut at any time.
    return !checker || checker->IsGrounded();
}

bool Resource::IsRigidbodyDisabled() const {
    const RigidbodyDisabler* disabler = m_rigidbodyDisabler.Get();
    return disabler && disabler->IsDisabled();
}

void Resource::PlayHitFeedback(const engine::Vector3& attackerPos) {
    const engine::Vector3 position = Position();
    engine::Vector3 back = attackerPos - position;
    back.y = 0.f;
    // With the attacker 3 m away along x, back is scaled by 0.5 / 3 to (0.5, 0, 0), and the sum
    // (0.5, 1, 0) leans about 27 degrees at any distance. An attacker straight above gives length
    // 0, which must not reach the division.
    const float length = engine::Magnitude(back);
    // Leaning towards the attacker, wide enough that some fly out on either side of the trunk.
    const engine::Vector3 up = length > 1e-3f ? engine::Normalized(engine::Vectors::Up + back * (0.5f / length))
                                              : engine::Vectors::Up;
    EffectPool::PlayAt(m_hitEffect, position, up);
    if (SquashEffect* squash = m_hitSquash.Get()) squash->Play();
}

void Resource::SpawnLoot(const engine::Vector3& attackerPos) {
    const engine::Vector3 position = Position();
    const engine::Vector3 direction = position - attackerPos;
    for (int i = 0; i < m_lootSpawnCount; ++i) {
        ObjectHandle handle = GameManager::AcquireNewLoot(m_lootType, position);
        engine::GameObject* object = handle.obj.Get();
        Loot* loot = object ? object->GetComponent<Loot>() : nullptr;
        if (!loot) {
            // A valid handle without a Loot has no owner yet, so it is given back here. Leaving
            // the loop keeps the error to one line per call: with room for 2 and a count of 5, two
            // are thrown and the third attempt logs.
            if (handle.IsValid()) handle.Free();
            engine::Log::Error("Max spawned loot object count of lootType '{0}' reached.", engine::EnumToName(m_lootType));
            break;
        }
        const engine::Vector3 force =
            Functions::GetRandomForce(m_lootSpawnForceScale, direction, m_rndForceAngle) + m_lootSpawnForceAdd;
        // The handle moves into the loot, which owns it from here on.
        loot->Create(std::move(handle), force, m_lootValue);
    }
    RollBuffPickup(attackerPos);
}

void Resource::RollBuffPickup(const engine::Vector3& attackerPos) {
    const GameManagerData* data = GameManager::Data();
    if (!data) return;
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    // A missing level, player or status does not stop the roll.
    const CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr;
    // A player with any buff running gets no new pick-up.
    if (status && status->HasAnyBuff()) return;
    int picked = -1;
    engine::Random& random = engine::Random::Shared();
    // Kinds are tried in order and the first success wins, so later ones get what is left: chances
    // of 0.5 and 0.5 give the first kind 50% and the second 25%.
    for (int i = 0; i < kBuffTypeCount && i < static_cast<int>(data->m_buffChances.size()); ++i) {
        if (random.Value() <= data->m_buffChances[i]) {
            picked = i;
            break;
        }
    }
    // The prefab list may be shorter than the chances or have gaps; such a pick yields nothing and
    // is not rolled again.
    if (picked < 0 || picked >= static_cast<int>(data->m_buffTriggerPrefabs.size())) return;
    const engine::AssetRef<engine::Template>& prefab = data->m_buffTriggerPrefabs[picked];
    if (!prefab) return;
    const engine::Vector3 position = Position();
    engine::GameObject& pickup = engine::Instantiate(*prefab, position, engine::Quaternion(1.f, 0.f, 0.f, 0.f),
                                                     GameManager::CurrentSceneTransform());
    if (auto* body = pickup.GetComponent<engine::Rigidbody>()) {
        body->AddForce(Functions::GetRandomForce(m_lootSpawnForceScale, position - attackerPos, m_rndForceAngle),
                       engine::ForceMode::Impulse);
    }
}

// Loot and particles come first because they read the position of the still existing object.
void Resource::DestroyMeAndSpawnLoot(const engine::Vector3& attackerPos) {
    if (m_destroyed || m_isCharacter) return;
    SpawnLoot(attackerPos);
    if (GameManager* manager = GameManager::Instance()) manager->SaveManager().AddPlayerExp(m_expForPlayer);
    if (m_destroyParticle) {
        const engine::GameObject* at = m_particleSpawnPos.Get();
        LevelManager* level = LevelManager::Instance();
        // The effect hangs under the level, not under the resource, so it does not vanish together
        // with it.
        engine::Instantiate(*m_destroyParticle, at ? at->GetTransform().Position() : Position(),
                            engine::Quaternion(1.f, 0.f, 0.f, 0.f), level ? &level->GetTransform() : nullptr);
    }
    m_destroyed = true;
    GetWorld().Destroy(GetGameObject());
}

// Unlike DestroyMeAndSpawnLoot this has no character check; FixedUpdate makes that check before
// calling.
void Resource::DestroyMe() {
    if (m_destroyed) return;
    m_destroyed = true;
    GetWorld().Destroy(GetGameObject());
}

}  // namespace game

#pragma once
// A harvestable object: a trunk segment, a rock. One valid hit destroys it: it throws out its loot, grants the
// player experience, may drop a buff pick-up and plays its effect. The axe cuts it only while it rests on the
// ground, so stacked segments are cut from the bottom while the ones above fall down.
//
// Sections: designer values · harvest · IResource · hooks · run-time state.

#include "audio/SoundCue.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/IResource.h"
#include "game/shared/LootType.h"

#include <string>

namespace engine {
struct DecodeContext;
}

namespace game {

class GroundChecker;
class RigidbodyDisabler;
class SquashEffect;

class Resource final : public IResource {
public:
    static void Describe(engine::Fields<Resource>& f);
    LootType m_lootType = LootType::Wood;   // Wood, Stone, Gold or GoldBar
    int m_lootValue = 1;                    // value of each loot object spawned, >= 0
    int m_lootSpawnCount = 1;               // loot objects per destruction, >= 0
    int m_expForPlayer = 1;                 // experience granted to the player on destruction
    float m_lootSpawnForceScale = 10;       // N·s: length of the impulse given to each loot object
    engine::Vector3 m_lootSpawnForceAdd {0.f};   // N·s added to each impulse
    float m_rndForceAngle = 1.25f;          // per-axis jitter of the throw direction before normalising
    engine::AssetRef<engine::Template> m_destroyParticle;    // optional effect
    engine::Ref<engine::GameObject> m_particleSpawnPos;      // optional; the resource itself otherwise
    std::string m_cutSoundId = "cut_wood";  // when the player's hit lands on it
    engine::AssetRef<engine::Template> m_hitEffect;          // optional burst of every hit (chips, dust)

    void Link(engine::DecodeContext& context);

    // --- harvest
    // Removal without loot (fallen below the kill height).
    void DestroyMe();
    bool IsGrounded() const;
    bool IsCharacter() const { return m_isCharacter; }
    void PlayCutSound() { m_cutSound.Play(); }
    // What every axe hit shows, cut or not: the hit burst, thrown up and back towards the attacker, and the
    // squash of the look it belongs to (its own or its tree's).
    void PlayHitFeedback(const engine::Vector3& attackerPos);
    // A farm tile (of the farm mini-game) marks its resource when it is created.
    void MarkFarmTile() { m_isFarmTile = true; }

    // --- IResource
    LootType GetLootType() const override { return m_lootType; }
    engine::Vector3 Position() const override;
    bool IsFarmTile() const override { return m_isFarmTile; }
    bool IsRigidbodyDisabled() const override;
    bool IsDestroyed() const override { return m_destroyed; }
    // Ignored for a resource already destroyed and for a character that only describes its drop here.
    void DestroyMeAndSpawnLoot(const engine::Vector3& attackerPos) override;
    // Throws out the loot and rolls for a buff pick-up; the resource stays.
    void SpawnLoot(const engine::Vector3& attackerPos) override;

    // --- hooks
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void RollBuffPickup(const engine::Vector3& attackerPos);

    bool m_destroyed = false;
    bool m_isCharacter = false;
    bool m_isFarmTile = false;
    engine::Ref<GroundChecker> m_groundChecker;
    engine::Ref<RigidbodyDisabler> m_rigidbodyDisabler;
    engine::Ref<SquashEffect> m_hitSquash;   // on the resource or the nearest object above it
    SoundCue m_cutSound;
};

}  // namespace game

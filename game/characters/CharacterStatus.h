#pragma once
// Every character's status: the player, minions, enemies and pets. It knows the character's kind (from the tag
// of the object carrying its CharacterTransform), resolves its five stats, holds its health, takes damage with a
// short invulnerability, a knockback push, a sound, a hit animation and a colour flash, dies and revives, counts
// the player's timed buffs down (their slots live in the save record) and runs the spin attack. In arena levels
// it owns a floating health bar. It also holds the farm tool in the character's hand and, standing in a farm field,
// works the field's tiles at the tool's rhythm.
//
// Sections: designer values · events · stats and health · buffs · farming · components · hooks · run-time state.

#include "audio/SoundCue.h"
#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/BuffType.h"
#include "game/shared/CharacterType.h"
#include "game/shared/FarmParam.h"
#include "game/shared/FarmToolType.h"
#include "game/shared/ICharacterStatus.h"
#include "game/shared/IFarmField.h"
#include "game/shared/Stats.h"
#include "save/SaveData.h"

#include <optional>
#include <string>

namespace engine {
struct DecodeContext;
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class CharacterAnimator;
class CharacterMovement;
class CharacterTransform;
class ICharacterInput;
class IPlayerPetSpawner;
class MoverDamageColorEffect;
class UIHealthBar;

class CharacterStatus final : public engine::Component, public ICharacterStatus {
public:
    static void Describe(engine::Fields<CharacterStatus>& f);
    engine::Vector3 m_healthBarOffsetWorldSpace {0.f, 2.5f, 0.f};   // metres above the character
    float m_healthBarScale = 1;                                      // times the bar's own scale
    engine::Color m_healthBarColor = engine::Color::White();
    engine::Ref<engine::Animator> m_damageAnimator;                  // optional; gets "takeDamage" on a hit
    engine::AssetRef<engine::Template> m_deathParticle;              // optional; spawned where it died
    Stats m_stats;                                                   // the stats of every kind but the player
    float m_takeDamageCooldown = 0.3f;                               // seconds of game time
    float m_takeDamageForceScale = 50;                               // horizontal knockback impulse per hit
    float m_takeDamageForceY = 1;                                    // vertical knockback impulse, unscaled
    float m_takeDamageKnockbackDuration = 0.5f;                      // seconds
    std::string m_takeDamageSoundId = "player_take_damage";

    // Stats below zero (or no health at all) are a content error naming the stat.
    void Link(engine::DecodeContext& context);

    // --- events: per character, then class-wide (OnCharDamageTaken is ICharacterStatus's)
    engine::Event<int, bool> OnDamageTaken;          // (damage, isDead) on every accepted hit
    engine::Event<engine::Vector3> OnDeath;          // (attacker position), once when health reaches 0
    engine::Event<> OnRevived;
    static engine::Event<CharacterStatus&>& OnCharDeath();
    static engine::Event<CharacterStatus&>& OnCharRevived();

    // --- stats and health
    // The effective stats, recomputed on every call: the player's from its stat levels (plus its pets; m_stats
    // while the game has no tuning or record), a minion's with its loot miner's loot value, everyone else's
    // m_stats.
    Stats GetStats() const;
    void SetStats(const Stats& stats) { m_stats = stats; }
    // Adds movement speed, loot value, maximum health and strength; the loot capacity stays.
    void AddStats(const Stats& stats);
    // False (and nothing happens) during the cooldown or when dead.
    bool TakeDamage(int damage, const engine::Vector3& attackerPos, bool addKnockBack);
    // Only a dead character revives; the player's revival blasts nearby enemies and makes it invulnerable.
    void Revive();
    int GetHealth() const override { return m_health; }
    void SetHealth(int health) { m_health = health; }
    bool IsDead() const { return m_health == 0; }
    CharacterType Type() const { return m_type; }
    bool IsInvulnerable() const;   // the cooldown after a hit or a revival runs

    // --- buffs (the slots of the save record; see the class comment)
    // The active slot as this character sees it: none for enemies, none of LootValue and InstantKill for
    // minions, the player's slot for everyone else.
    std::optional<BuffData> GetBuff(BuffType type) const;
    // The player's slot gets its own copy of data (none empties it); a no-op for every other kind.
    void SetBuff(BuffType type, std::optional<BuffData> data);
    void ClearBuff(BuffType type) { SetBuff(type, std::nullopt); }
    bool HasAnyBuff() const;

    // --- farming
    // Takes the tool into the hand with its tuning parameters and starts its rhythm; None empties the hand.
    void SetFarmToolType(FarmToolType tool);
    FarmToolType GetFarmToolType() const { return m_farmToolType; }
    const std::optional<FarmParam>& GetFarmParam() const { return m_farmParam; }
    void StartFarming(IFarmField& field) { m_farmTrigger = &field; }
    // Leaves the field with an empty hand.
    void EndFarming();
    IFarmField* FarmField() const { return m_farmTrigger.Get(); }
    void StartFarmMinigame(IFarmMiniGame& trigger);
    void EndFarmMiniGame();
    bool IsInFarmMinigame() const { return m_isInFarmMinigame; }
    IFarmMiniGame* FarmMinigame() const { return m_farmMinigameTrigger.Get(); }

    // --- components
    CharacterAnimator* CharAnimator() const;
    CharacterTransform* CharTransform() const;
    CharacterMovement* CharMovement() const;
    ICharacterInput* Input() const;
    engine::Rigidbody* Body() const;
    UIHealthBar* HealthBar() const;

    // ICharacterStatus
    engine::Event<engine::Vector3>& DeathEvent() override { return OnDeath; }
    engine::Event<>& RevivedEvent() override { return OnRevived; }

    // --- hooks
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TryCreateHealthBar();
    void CountBuffsDown();
    void SpinAttack();
    void ClearDisabledResources();
    void BlastEnemiesOnRevive();
    void FarmStep();

    int m_health = 0;
    CharacterType m_type = CharacterType::None;
    engine::Ref<CharacterAnimator> m_charAnimator;
    engine::Ref<CharacterTransform> m_charTransform;
    engine::Ref<CharacterMovement> m_charMovement;
    engine::Ref<ICharacterInput> m_input;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<IPlayerPetSpawner> m_petSpawner;
    engine::Ref<MoverDamageColorEffect> m_damageEffect;
    engine::Ref<UIHealthBar> m_healthBar;
    Timer m_takeDamageCoolDownTimer;
    Timer m_destroyDisabledResourcesTimer;
    SoundCue m_takeDamageSound;
    engine::Subscription m_hudInit;
    FarmToolType m_farmToolType = FarmToolType::None;
    std::optional<FarmParam> m_farmParam;
    engine::Ref<IFarmField> m_farmTrigger;
    engine::Ref<IFarmMiniGame> m_farmMinigameTrigger;
    bool m_isInFarmMinigame = false;
    Timer m_farmTimer;
};

}  // namespace game

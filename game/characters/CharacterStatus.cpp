/*
 * Runs a character's life in the level: health, hits, death and revival, timed buffs, the spin
 * attack, farm work and the floating health bar. Awake looks up the components and fixes the
 * character's kind, Start fills the health from GetStats, and Update then advances the timers and
 * does the frame's work in a fixed order. Buffs are shared state: they live in the save record,
 * the player writes them, and minions and pets read the same slots through GetBuff. The spin
 * attack and the revival blast hurt others through TakeDamage, so the victim's own cooldown limits
 * them like an ordinary hit.
 */
#include "game/characters/CharacterStatus.h"

#include "engine/animation/Animator.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ProcessState.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterTransform.h"
#include "game/characters/ICharacterHud.h"
#include "game/characters/MoverDamageColorEffect.h"
#include "game/characters/UIHealthBar.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/IFarmField.h"
#include "game/shared/IMinionInput.h"
#include "game/shared/IPlayerPetSpawner.h"
#include "game/shared/IResource.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace game {
namespace {

// Class-wide events, shared by all characters; kept behind S() so that they are built on first
// use.
struct Statics {
    engine::Event<CharacterStatus&> onCharDeath;
    engine::Event<CharacterStatus&> onCharRevived;
};

// The initialiser registers the reset once, together with the construction. The reset lambda calls
// S() itself, so it must not run until the initialiser has returned.
Statics& S() {
    static Statics statics = [] {
        engine::ProcessState::AddReset([] {
            S().onCharDeath.Clear();
            S().onCharRevived.Clear();
        });
        return Statics();
    }();
    return statics;
}

// The save record's slot of a buff kind, or null when the record (or its list) is missing or too short.
std::optional<BuffData>* Slot(SaveData* record, BuffType type) {
    // Two kinds of nothing come out of here: a null pointer means there is no slot to write, a
    // pointer to an empty optional means the slot exists but holds no buff. Callers test both.
    const int index = static_cast<int>(type);
    if (!record || !record->m_buffs || index < 0 || index >= record->m_buffs->Count()) return nullptr;
    return &record->m_buffs->Edit(index);
}

// A missing list or a list too short for the stat reads as level 0, so an older or empty record
// gets the table's first row.
int StatLevel(const SaveData& record, StatType type) {
    const int index = static_cast<int>(type);
    if (!record.m_statLevels || index >= record.m_statLevels->Count()) return 0;
    return (*record.m_statLevels)[index];
}

// Row of the stats table for a level; levels outside the table (a damaged record) read the nearest row.
const Stats& Row(const std::vector<Stats>& table, int level) {
    // The table must not be empty, because std::clamp needs its lower bound no greater than its
    // upper one; GetStats checks this first. With 3 rows, level 7 reads row 2 and level -1 reads
    // row 0.
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

// The whole-number stats cut each pet's value towards zero before adding it: 2.9 adds 2, -1.7 adds
// -1, and two pets of 0.5 add nothing. Movement speed keeps its fraction.
void AddPetStat(Stats& stats, StatType type, float value) {
    switch (type) {
    case StatType::MovementSpeed: stats.movementSpeed += value; break;
    case StatType::LootValue: stats.lootValue += static_cast<int>(value); break;
    case StatType::MaxHealth: stats.maxHealth += static_cast<int>(value); break;
    case StatType::Strength: stats.strength += static_cast<int>(value); break;
    case StatType::LootCapacity: stats.lootCapacity += static_cast<int>(value); break;
    default: break;
    }
}

// Drops the height, for distances measured on the ground plane.
engine::Vector2 XZ(const engine::Vector3& v) { return {v.x, v.z}; }

}  // namespace

// The strings are the keys under which content sets these fields, so renaming one breaks the
// templates that use it. Run-time state such as m_health is not listed and cannot be set from
// content.
void CharacterStatus::Describe(engine::Fields<CharacterStatus>& f) {
    f("m_healthBarOffsetWorldSpace", &CharacterStatus::m_healthBarOffsetWorldSpace)
     ("m_healthBarScale", &CharacterStatus::m_healthBarScale)("m_healthBarColor", &CharacterStatus::m_healthBarColor)
     ("m_damageAnimator", &CharacterStatus::m_damageAnimator)("m_deathParticle", &CharacterStatus::m_deathParticle)
     ("m_stats", &CharacterStatus::m_stats)("m_takeDamageCooldown", &CharacterStatus::m_takeDamageCooldown)
     ("m_takeDamageForceScale", &CharacterStatus::m_takeDamageForceScale)
     ("m_takeDamageForceY", &CharacterStatus::m_takeDamageForceY)
     ("m_takeDamageKnockbackDuration", &CharacterStatus::m_takeDamageKnockbackDuration)
     ("m_takeDamageSoundId", &CharacterStatus::m_takeDamageSoundId);
}

// The two nested scopes put m_stats and then the stat's name on the context while a failure is
// reported. Maximum health must be at least 1 because a character with 0 health counts as dead.
void CharacterStatus::Link(engine::DecodeContext& context) {
    engine::DecodeContext::Scope scope(context, "m_stats");
    const std::pair<const char*, bool> problems[] = {
        {"movementSpeed", m_stats.movementSpeed < 0.f}, {"lootValue", m_stats.lootValue < 0},
        {"maxHealth", m_stats.maxHealth < 1},           {"strength", m_stats.strength < 0},
        {"lootCapacity", m_stats.lootCapacity < 0}};
    for (const auto& [name, bad] : problems) {
        if (!bad) continue;
        engine::DecodeContext::Scope field(context, name);
        // Wrapping one side in string_view compares the text; two plain char pointers would
        // compare addresses.
        context.Fail(std::string(name == std::string_view("maxHealth") ? "at least 1" : "at least 0"));
    }
}

engine::Event<CharacterStatus&>& CharacterStatus::OnCharDeath() { return S().onCharDeath; }
engine::Event<CharacterStatus&>& CharacterStatus::OnCharRevived() { return S().onCharRevived; }

// The accessors resolve their Ref on each call and give null when the character has no such
// component, so callers check the result.
CharacterAnimator* CharacterStatus::CharAnimator() const { return m_charAnimator.Get(); }
CharacterTransform* CharacterStatus::CharTransform() const { return m_charTransform.Get(); }
CharacterMovement* CharacterStatus::CharMovement() const { return m_charMovement.Get(); }
ICharacterInput* CharacterStatus::Input() const { return m_input.Get(); }
engine::Rigidbody* CharacterStatus::Body() const { return m_rigidbody.Get(); }
UIHealthBar* CharacterStatus::HealthBar() const { return m_healthBar.Get(); }

// ---------------------------------------------------------------------------------------------- hooks

void CharacterStatus::Awake() {
    engine::GameObject& object = GetGameObject();
    m_charTransform = object.GetComponent<CharacterTransform>();
    const engine::GameObject& typed = m_charTransform ? m_charTransform->GetGameObject() : object;
    // The kind has to be known before the pet lookup below, and before Start, because GetStats and
    // TryCreateHealthBar branch on it.
    m_type = Functions::GetCharacterTypeByTag(typed.GetTag());
    m_rigidbody = object.GetComponent<engine::Rigidbody>();
    m_charMovement = object.GetComponent<CharacterMovement>();
    m_input = ICharacterInput::Of(object);
    m_damageEffect = object.GetComponentInChildren<MoverDamageColorEffect>(true);
    m_charAnimator = object.GetComponentInChildren<CharacterAnimator>(true);
    if (m_type == CharacterType::Player) m_petSpawner = object.GetComponentInChildren<IPlayerPetSpawner>(true);
    m_takeDamageSound.SetId(m_takeDamageSoundId);
    // The interface may initialise after this character's Start. Its event then repeats the
    // attempt, which does nothing once a bar exists.
    if (ICharacterHud* hud = ICharacterHud::Instance()) {
        m_hudInit = hud->InitEvent().Subscribe([this] { TryCreateHealthBar(); });
    }
}

// Until this runs m_health is 0, so the character counts as dead and TakeDamage rejects hits.
// GetStats relies on the references that Awake has stored.
void CharacterStatus::Start() {
    m_health = GetStats().maxHealth;
    TryCreateHealthBar();
}

// Order matters: buffs are counted down before the spin, so a Spin buff that runs out in this
// frame no longer strikes, and each timer is advanced before the code that asks for its state.
void CharacterStatus::Update() {
    m_takeDamageCoolDownTimer.Update();
    if (m_type == CharacterType::Player) CountBuffsDown();
    SpinAttack();
    m_destroyDisabledResourcesTimer.Update();
    if (m_type == CharacterType::Minion) ClearDisabledResources();
    FarmStep();
}

// ---------------------------------------------------------------------------------------------- farming

void CharacterStatus::SetFarmToolType(FarmToolType tool) {
    // The old parameters and rhythm are dropped first. A tool without tuning then stays in the
    // hand with no parameters, and FarmStep returns early for it. Taking the same tool again
    // restarts its interval, so the first stroke comes one full interval later.
    m_farmToolType = tool;
    m_farmParam.reset();
    m_farmTimer.Stop();
    if (tool == FarmToolType::None) return;
    const GameManagerData* tuning = GameManager::Data();
    const FarmParam* param = tuning ? tuning->GetFarmParamByToolType(tool) : nullptr;
    if (!param) return;   // logged by the lookup; the tool works nothing
    m_farmParam = *param;
    m_farmTimer.Start(param->timeInterval);
}

void CharacterStatus::EndFarming() {
    SetFarmToolType(FarmToolType::None);
    m_farmTrigger.Reset();
}

// The flag is kept apart from the reference: it stays set until EndFarmMiniGame, even if the
// trigger object is gone and FarmMinigame() gives null.
void CharacterStatus::StartFarmMinigame(IFarmMiniGame& trigger) {
    m_farmMinigameTrigger = &trigger;
    m_isInFarmMinigame = true;
}

void CharacterStatus::EndFarmMiniGame() {
    m_farmMinigameTrigger.Reset();
    m_isInFarmMinigame = false;
}

void CharacterStatus::FarmStep() {
    IFarmField* field = m_farmTrigger.Get();
    if (m_farmToolType == FarmToolType::None || !field || !m_farmParam) return;
    const int stage = field->StateIdx();
    // Returning before the timer is updated freezes the rhythm while the tool does not fit the
    // field's stage or no tile is left in it; the remaining time carries on later.
    if (!field->IsCorrectTool(m_farmToolType, stage) || field->TileCountInState(stage) == 0) return;
    m_farmTimer.Update();
    if (!m_farmTimer.Elapsed()) return;
    // Restarted before the tiles are worked, because AdvanceTile may empty the hand and so stop
    // this timer; starting it afterwards would undo that stop. A stroke that reaches no tile still
    // uses up its interval.
    m_farmTimer.Start(m_farmParam->timeInterval);
    const FarmParam param = *m_farmParam;   // a harvest may empty the hand (the field starts over)
    const engine::Transform& body = CharTransform() ? CharTransform()->GetTransform() : GetTransform();
    const engine::Vector3 position = body.Position();
    const engine::Vector3 forward = body.Forward();
    bool worked = false;
    engine::Vector3 tile;
    for (int i = 0; i < field->TileCount(); ++i) {
        if (!field->TryGetTilePosition(i, tile) || !param.Reaches(position, forward, tile)) continue;
        // AdvanceTile stands left of the || so that it runs for each tile in reach; the other way
        // round, the first success would skip the rest.
        worked = field->AdvanceTile(i, position, param) || worked;
    }
    if (!worked && param.triggerAnimOnlyOnSuccessHit) return;
    if (CharacterAnimator* animator = CharAnimator()) animator->SwingAxe();
}

// ---------------------------------------------------------------------------------------------- stats and health

Stats CharacterStatus::GetStats() const {
    switch (m_type) {
    case CharacterType::Player: {
        const GameManagerData* tuning = GameManager::Data();
        const SaveData* record = GameManager::SaveRecord();
        // Without tuning, table rows or a record there are no levels to look up, so the designer
        // values stand in.
        if (!tuning || tuning->m_playerStatsByLevel.empty() || !record) return m_stats;
        const std::vector<Stats>& table = tuning->m_playerStatsByLevel;
        Stats stats;
        // Each stat has its own level, so the result can mix rows: speed from row 2 beside
        // strength from row 0.
        stats.movementSpeed = Row(table, StatLevel(*record, StatType::MovementSpeed)).movementSpeed;
        stats.lootValue = Row(table, StatLevel(*record, StatType::LootValue)).lootValue;
        stats.maxHealth = Row(table, StatLevel(*record, StatType::MaxHealth)).maxHealth;
        stats.strength = Row(table, StatLevel(*record, StatType::Strength)).strength;
        stats.lootCapacity = Row(table, StatLevel(*record, StatType::LootCapacity)).lootCapacity;
        if (const IPlayerPetSpawner* pets = m_petSpawner.Get()) {
            pets->ForEachEquippedPet([&stats](StatType type, float value) { AddPetStat(stats, type, value); });
        }
        return stats;
    }
    case CharacterType::Minion: {
        Stats stats = m_stats;
        // The input and minion interfaces are separate, so this casts across to the other side of
        // the same object. An input that is no minion input gives null and adds nothing.
        if (const auto* minion = dynamic_cast<const IMinionInput*>(m_input.Get())) {
            stats.lootValue += minion->MinionLootValueAdd();
        }
        return stats;
    }
    default:
        return m_stats;
    }
}

// Changes m_stats, which GetStats uses for the player only as a fallback. Current health is not
// raised along with the maximum.
void CharacterStatus::AddStats(const Stats& stats) {
    m_stats.movementSpeed += stats.movementSpeed;
    m_stats.lootValue += stats.lootValue;
    m_stats.maxHealth += stats.maxHealth;
    m_stats.strength += stats.strength;
}

// A hit and a revival share this one timer, so whichever started it last decides how long the
// protection lasts.
bool CharacterStatus::IsInvulnerable() const { return m_takeDamageCoolDownTimer.State() == TimerState::Running; }

bool CharacterStatus::TakeDamage(int damage, const engine::Vector3& attackerPos, bool addKnockBack) {
    if (IsInvulnerable() || m_health == 0) return false;
    m_health -= damage;
    // Started before the events are raised, so a listener that calls TakeDamage on this character
    // again is rejected.
    m_takeDamageCoolDownTimer.Start(m_takeDamageCooldown);
    // Listeners get this flag because the health is not yet clamped: a hit of 25 on 20 health
    // leaves -5 here, and IsDead() compares with exactly 0.
    const bool lethal = m_health <= 0;
    OnDamageTaken(damage, lethal);
    OnCharDamageTaken()(*this, damage, lethal);

    // Read once, before the death events, so a listener that moves the character does not move the
    // death particle.
    const engine::Vector3 position = GetTransform().Position();
    if (addKnockBack) {
        engine::Vector3 direction = position - attackerPos;
        // An attacker on the character's own spot leaves the (near) zero direction as it is: the push is then
        // purely vertical.
        if (engine::Magnitude(direction) > 0.01f) direction = glm::normalize(direction);
        // The direction was normalised with its height included, so an attacker high above pushes
        // less sideways. The lift is a fixed value and does not depend on the direction.
        const engine::Vector3 force(direction.x * m_takeDamageForceScale, m_takeDamageForceY,
                                    direction.z * m_takeDamageForceScale);
        if (CharacterMovement* movement = m_charMovement.Get()) {
            movement->AddKnockBackForce(force, m_takeDamageKnockbackDuration);
        }
    }
    m_takeDamageSound.Play();

    // The hit animation and the colour flash are for survivors; the push and the sound above also
    // come with a lethal hit.
    if (m_health > 0) {
        if (engine::Animator* animator = m_damageAnimator.Get()) animator->SetTrigger("takeDamage");
        if (MoverDamageColorEffect* effect = m_damageEffect.Get()) effect->StartEffect();
        return true;
    }
    // Clamped before the death events, so their listeners see IsDead() as true. Revive and the
    // guard at the top also compare with exactly 0 and would miss a negative value.
    m_health = 0;
    OnDeath(attackerPos);
    OnCharDeath()(*this);
    if (m_deathParticle) {
        LevelManager* level = LevelManager::Instance();
        // Parented to the level, not to the character, so the particle does not depend on the dead
        // object. It keeps the template's own rotation.
        engine::Transform* parent = level ? &level->GetTransform() : nullptr;
        engine::Instantiate(*m_deathParticle, position, m_deathParticle->Nodes().front().rotation, parent);
    }
    return true;
}

void CharacterStatus::Revive() {
    if (m_health != 0) return;
    // Computed afresh, so stat levels or pets gained since the last fill count.
    m_health = GetStats().maxHealth;
    OnRevived();
    OnCharRevived()(*this);
    if (m_type != CharacterType::Player) return;
    BlastEnemiesOnRevive();
    m_takeDamageCoolDownTimer.Start(GameManager::DataOrDefaults().m_reviveInvulnerableDuration);
}

void CharacterStatus::BlastEnemiesOnRevive() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    const float radius = GameManager::DataOrDefaults().m_reviveKillRadius;
    const engine::Vector3 position = GetTransform().Position();
    std::vector<CharacterStatus*> characters;
    // Searches below the level object, so an enemy placed elsewhere in the scene is not hit.
    level->GetGameObject().GetComponentsInChildren(characters);
    for (CharacterStatus* enemy : characters) {
        if (enemy == this || enemy->m_type != CharacterType::Enemy) continue;
        if (engine::SqrMagnitude(enemy->GetTransform().Position() - position) < radius * radius) {
            // Damage equal to the current health lands on exactly 0. It goes through the normal
            // checks, so an enemy whose cooldown is running survives and a dead one does not die
            // twice.
            enemy->TakeDamage(enemy->GetHealth(), position, true);
        }
    }
}

// ---------------------------------------------------------------------------------------------- buffs

std::optional<BuffData> CharacterStatus::GetBuff(BuffType type) const {
    if (m_type == CharacterType::Enemy) return std::nullopt;
    if (m_type == CharacterType::Minion && (type == BuffType::LootValue || type == BuffType::InstantKill)) {
        return std::nullopt;
    }
    const std::optional<BuffData>* slot = Slot(GameManager::SaveRecord(), type);
    // A missing slot and an empty one both come out as nullopt, and the caller gets a copy that no
    // longer counts down.
    return slot ? *slot : std::nullopt;
}

void CharacterStatus::SetBuff(BuffType type, std::optional<BuffData> data) {
    if (m_type != CharacterType::Player) return;
    SaveData* record = GameManager::SaveRecord();
    // Called for its bounds check alone; the write below goes through the list's Set.
    if (!Slot(record, type)) return;
    record->m_buffs->Set(static_cast<int>(type), data);
}

// Asks through GetBuff, so the answer follows the character's kind: an enemy has none even while
// the player's slots are full.
bool CharacterStatus::HasAnyBuff() const {
    for (int i = 0; i < kBuffTypeCount; ++i) {
        if (GetBuff(static_cast<BuffType>(i))) return true;
    }
    return false;
}

// Buffs run on unscaled time: a pause or slow motion does not stretch them.
void CharacterStatus::CountBuffsDown() {
    // Update calls this for the player alone. The slots are shared, so a second character counting
    // them would make the buffs run out faster.
    SaveData* record = GameManager::SaveRecord();
    const float dt = engine::Time::Current().UnscaledDeltaTime();
    for (int i = 0; i < kBuffTypeCount; ++i) {
        std::optional<BuffData>* slot = Slot(record, static_cast<BuffType>(i));
        if (!slot || !*slot) continue;
        (*slot)->timeLeft -= dt;
        if ((*slot)->timeLeft <= 0.f) record->m_buffs->Set(i, std::nullopt);
    }
}

void CharacterStatus::SpinAttack() {
    const std::optional<BuffData> spin = GetBuff(BuffType::Spin);
    if (!spin) return;
    const LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // The buff's value is the radius: 3 gives 9, compared with squared distances to avoid a square
    // root. Pets and minions see the player's Spin slot too, so they strike as well.
    const float radiusSqr = spin->value * spin->value;
    const engine::Vector3 p = GetTransform().Position();
    const int strength = GetStats().strength;
    // Indexed walks: a harvest may register new objects with the level while this runs.
    const std::vector<engine::Ref<IResource>>& resources = level->Resources();
    for (size_t i = 0; i < resources.size(); ++i) {
        IResource* resource = resources[i].Get();
        // Farm tiles are left to FarmStep, and a resource already destroyed must not drop its loot
        // again.
        if (!resource || resource->IsFarmTile() || resource->IsDestroyed()) continue;
        if (engine::SqrMagnitude(resource->Position() - p) < radiusSqr) resource->DestroyMeAndSpawnLoot(p);
    }
    const std::vector<engine::Ref<ICharacterInput>>& enemies = level->Enemies();
    for (size_t i = 0; i < enemies.size(); ++i) {
        const ICharacterInput* enemyInput = enemies[i].Get();
        // The level lists enemies by their input component, so the status is fetched through it.
        CharacterStatus* enemy = enemyInput ? enemyInput->GetComponent<CharacterStatus>() : nullptr;
        if (!enemy || enemy == this) continue;
        // Called every frame while the enemy is in reach; its cooldown turns that into separate
        // hits.
        if (engine::SqrMagnitude(enemy->GetTransform().Position() - p) < radiusSqr) enemy->TakeDamage(strength, p, true);
    }
}

void CharacterStatus::ClearDisabledResources() {
    // The timer starts only after a harvest, so the first one is immediate, and a search that
    // finds nothing is repeated next frame.
    if (m_destroyDisabledResourcesTimer.State() == TimerState::Running) return;
    const LevelManager* level = LevelManager::Instance();
    if (!level) return;
    const GameManagerData& values = GameManager::DataOrDefaults();
    const float rangeSqr = values.m_minionDestroyDisabledResourcesRange * values.m_minionDestroyDisabledResourcesRange;
    const engine::Vector3 p = GetTransform().Position();
    const std::vector<engine::Ref<IResource>>& resources = level->Resources();
    for (size_t i = 0; i < resources.size(); ++i) {
        IResource* resource = resources[i].Get();
        if (!resource || resource->IsDestroyed() || !resource->IsRigidbodyDisabled()) continue;
        // Measured on the ground, so a resource lying higher or lower than the minion is still
        // within range.
        const engine::Vector2 offset = XZ(resource->Position()) - XZ(p);
        if (glm::dot(offset, offset) >= rangeSqr) continue;
        resource->DestroyMeAndSpawnLoot(p);
        m_destroyDisabledResourcesTimer.Start(values.m_minionDestroyDisabledResourcesDelay);
        // One resource per delay; the others wait for a later pass.
        return;
    }
}

// ---------------------------------------------------------------------------------------------- health bar

void CharacterStatus::TryCreateHealthBar() {
    // Reached from Start and from the interface's init event, so an existing bar must end it here.
    if (m_type == CharacterType::Minion || m_healthBar) return;
    ICharacterHud* hud = ICharacterHud::Instance();
    const LevelManager* level = LevelManager::Instance();
    if (!hud || !level || level->m_levelType != LevelType::Dungeon) return;
    // If the interface has no bar to give, the reference stays empty and the next init event tries
    // again.
    m_healthBar = hud->AddHealthBar(*this);
}

}  // namespace game

/*
 * Carries out an enemy's death when its CharacterStatus raises OnDeath. Awake caches the
 * components, Start subscribes, and OnDied hands out the rewards, raises the events and asks for
 * the object's destruction. Loot, experience and the event carrying the status are each skipped
 * when what they need is absent.
 */
#include "game/characters/EnemyDeathHandler.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/shared/IResource.h"

namespace game {

void EnemyDeathHandler::Describe(engine::Fields<EnemyDeathHandler>& f) {
    f("m_lootDropChance", &EnemyDeathHandler::m_lootDropChance)("m_expForPlayer", &EnemyDeathHandler::m_expForPlayer);
}

engine::Event<CharacterStatus&>& EnemyDeathHandler::OnEnemyDeath() {
    static engine::Event<CharacterStatus&> event = [] {
        // Runs once, on first use, and registers a reset that drops the listeners of this
        // process-wide event.
        engine::ProcessState::AddReset([] { OnEnemyDeath().Clear(); });
        return engine::Event<CharacterStatus&>();
    }();
    return event;
}

void EnemyDeathHandler::Link(engine::DecodeContext& context) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(m_lootDropChance >= 0.f && m_lootDropChance <= 1.f)) context.Fail("m_lootDropChance between 0 and 1");
    if (m_expForPlayer < 0) context.Fail("m_expForPlayer must not be negative");
}

void EnemyDeathHandler::Awake() {
    m_status = GetComponent<CharacterStatus>();
    m_resource = GetComponent<IResource>();
}

void EnemyDeathHandler::Start() {
    if (CharacterStatus* status = m_status.Get()) {
        m_death = status->OnDeath.Subscribe([this](engine::Vector3 attackerPos) { OnDied(attackerPos); });
    }
}

void EnemyDeathHandler::OnDied(const engine::Vector3& attackerPos) {
    if (IResource* resource = m_resource.Get(); resource && engine::Random::Shared().Value() <= m_lootDropChance) {
        resource->SpawnLoot(attackerPos);
    }
    if (GameManager* manager = GameManager::Instance()) manager->SaveManager().AddPlayerExp(m_expForPlayer);
    // Listeners receive a reference to the status, so the event is raised before Destroy is
    // called.
    if (CharacterStatus* status = m_status.Get()) OnEnemyDeath()(*status);
    ICharacterStatus::OnEnemyDeath()();
    GetWorld().Destroy(GetGameObject());
}

}  // namespace game

/*
 * Passes trigger contacts with the player on as hits and as the animator's attack flag. Awake
 * finds the enemy's status on a parent, PlayerOf filters the colliders, and Hit deals the damage.
 * Enter and exit switch the flag, while stay only repeats the hit.
 */
#include "game/characters/EnemyAttackTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterStatus.h"

namespace game {

void EnemyAttackTrigger::Describe(engine::Fields<EnemyAttackTrigger>& f) {
    f("m_animator", &EnemyAttackTrigger::m_animator);
}

void EnemyAttackTrigger::Awake() { m_status = GetComponentInParent<CharacterStatus>(); }

CharacterStatus* EnemyAttackTrigger::PlayerOf(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    engine::GameObject& object = other.GetGameObject();
    // The status is looked up on the collider's own object, so a collider on a child of the player
    // is not matched through its parent.
    return object.CompareTag(playerTag) ? object.GetComponent<CharacterStatus>() : nullptr;
}

void EnemyAttackTrigger::Hit(CharacterStatus& player) {
    const CharacterStatus* self = m_status.Get();
    // A dead enemy, or a volume with no status above it, deals no damage.
    if (!self || self->IsDead()) return;
    player.TakeDamage(self->GetStats().strength, GetTransform().Position(), true);
}

void EnemyAttackTrigger::OnTriggerEnter(engine::Collider& other) {
    CharacterStatus* player = PlayerOf(other);
    if (!player) return;
    Hit(*player);
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("isAttacking", true);
}

void EnemyAttackTrigger::OnTriggerStay(engine::Collider& other) {
    if (CharacterStatus* player = PlayerOf(other)) Hit(*player);
}

void EnemyAttackTrigger::OnTriggerExit(engine::Collider& other) {
    if (!PlayerOf(other)) return;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("isAttacking", false);
}

}  // namespace game

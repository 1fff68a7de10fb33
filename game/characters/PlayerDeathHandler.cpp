/*
 * Switches the player's components off on death and on again on revival, driven by the two events
 * of CharacterStatus. Awake finds the components, and Start subscribes through the status found
 * there, so that order matters. Each reference is tested on its own, so a missing component skips
 * its own step and no other.
 */
#include "game/characters/PlayerDeathHandler.h"

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/ICharacterHud.h"

#include <algorithm>

namespace game {

void PlayerDeathHandler::Describe(engine::Fields<PlayerDeathHandler>& f) {
    f("m_animator", &PlayerDeathHandler::m_animator);
}

void PlayerDeathHandler::Awake() {
    m_status = GetComponent<CharacterStatus>();
    m_movement = GetComponent<CharacterMovement>();
    m_body = GetComponent<engine::Rigidbody>();
    m_interactionTrigger = GetComponentInChildren<CharacterInteractionTrigger>(true);
}

void PlayerDeathHandler::Start() {
    CharacterStatus* status = m_status.Get();
    // Without a status there is nothing to subscribe to, and neither handler runs.
    if (!status) return;
    m_death = status->OnDeath.Subscribe([this](engine::Vector3) { OnDied(); });
    m_revived = status->OnRevived.Subscribe([this] { OnRevived(); });
}

// The killing hit's push is taken back with the movement: the hero falls where it stood, and a dead hero never
// slides into an exit.
void PlayerDeathHandler::OnDied() {
    if (CharacterMovement* movement = m_movement.Get()) movement->SetEnabled(false);
    // Sideways speed is removed and only downward speed survives: a vertical speed of 5 becomes 0,
    // while -3 stays -3, so a hero killed in the air keeps falling.
    if (engine::Rigidbody* body = m_body.Get()) body->SetVelocity({0.f, std::min(body->Velocity().y, 0.f), 0.f});
    if (CharacterInteractionTrigger* trigger = m_interactionTrigger.Get()) trigger->SetEnabled(false);
    if (ICharacterHud* hud = ICharacterHud::Instance()) hud->OpenDeathWindow();
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("death");
}

// Undoes the two disabled components; the velocity is left as it is, and the death window is not
// closed from here.
void PlayerDeathHandler::OnRevived() {
    if (CharacterMovement* movement = m_movement.Get()) movement->SetEnabled(true);
    if (CharacterInteractionTrigger* trigger = m_interactionTrigger.Get()) trigger->SetEnabled(true);
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("revive");
}

}  // namespace game

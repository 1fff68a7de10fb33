/*
 * Turns trigger contacts into damage. The three physics callbacks each check their own flag and
 * pass the collider to Hurt, which decides whether it belongs to a listed character and calls its
 * TakeDamage. The component keeps no record of past contacts, so limiting repeated hits is left to
 * the character.
 */
#include "game/characters/DamageTrigger.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterStatus.h"

#include <algorithm>

namespace game {

void DamageTrigger::Describe(engine::Fields<DamageTrigger>& f) {
    f("m_characterTypes", &DamageTrigger::m_characterTypes)("m_damage", &DamageTrigger::m_damage)
     ("m_knockBack", &DamageTrigger::m_knockBack)("m_onEnter", &DamageTrigger::m_onEnter)
     ("m_onStay", &DamageTrigger::m_onStay)("m_onExit", &DamageTrigger::m_onExit);
}

void DamageTrigger::Link(engine::DecodeContext& context) {
    if (m_damage < 0) context.Fail("m_damage must not be negative");
}

void DamageTrigger::Hurt(engine::Collider& other) {
    CharacterStatus* status = other.GetGameObject().GetComponent<CharacterStatus>();
    if (!status) return;
    // An empty m_characterTypes matches nobody, so such a volume hurts nothing whatever its flags
    // say.
    if (std::find(m_characterTypes.begin(), m_characterTypes.end(), status->Type()) == m_characterTypes.end()) return;
    status->TakeDamage(m_damage, GetTransform().Position(), m_knockBack);
}

void DamageTrigger::OnTriggerEnter(engine::Collider& other) {
    if (m_onEnter) Hurt(other);
}

void DamageTrigger::OnTriggerStay(engine::Collider& other) {
    if (m_onStay) Hurt(other);
}

void DamageTrigger::OnTriggerExit(engine::Collider& other) {
    if (m_onExit) Hurt(other);
}

}  // namespace game

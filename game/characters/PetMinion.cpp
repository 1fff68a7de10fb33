/*
 * Registers the pet's two references as named content fields; it runs no logic of its own.
 */
#include "game/characters/PetMinion.h"

#include "engine/content/Fields.h"
#include "game/characters/CharacterStatus.h"

namespace game {

void PetMinion::Describe(engine::Fields<PetMinion>& f) {
    f("m_lootStackBottom", &PetMinion::m_lootStackBottom)("m_playerStatus", &PetMinion::m_playerStatus);
}

}  // namespace game

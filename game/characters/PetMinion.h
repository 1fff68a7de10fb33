#pragma once
// On the skin-bound pet: where the player's loot stack sits while the pet carries it. Loot landing on that stack
// lands on the player's, so it sounds as it does on the player's back.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CharacterStatus;

class PetMinion final : public engine::Component {
public:
    static void Describe(engine::Fields<PetMinion>& f);
    engine::Ref<engine::GameObject> m_lootStackBottom;   // the stack's anchor goes here
    engine::Ref<CharacterStatus> m_playerStatus;         // set by the player's pet spawner
};

}  // namespace game

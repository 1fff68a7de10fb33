#pragma once
// What the characters read from the running game: the tuning, the save record and the live level, all reached
// through the game manager and the level manager. The interface manager (the HUD) is passed in, since it lives
// above this module.

#include "game/characters/CharacterServices.h"

#include <functional>

namespace game {

CharacterServices::Sources GameCharacterSources(std::function<ICharacterHud*()> hud = {});

}  // namespace game

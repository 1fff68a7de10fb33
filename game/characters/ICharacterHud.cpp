/*
 * Forwards lookup, registration and removal of the interface manager to RegisteredInstance, which
 * holds the one instance for this interface.
 */
#include "game/characters/ICharacterHud.h"

#include "game/shared/RegisteredInstance.h"

namespace game {

ICharacterHud* ICharacterHud::Instance() { return RegisteredInstance<ICharacterHud>::Get(); }

void ICharacterHud::Register(ICharacterHud& hud) { RegisteredInstance<ICharacterHud>::Register(hud); }

void ICharacterHud::Unregister(ICharacterHud& hud) { RegisteredInstance<ICharacterHud>::Unregister(hud); }

}  // namespace game

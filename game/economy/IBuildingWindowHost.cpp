/*
 * Gives buildings access to the interface manager through RegisteredInstance, so economy code can
 * ask for a window while knowing only this interface.
 */
#include "game/economy/IBuildingWindowHost.h"

#include "game/shared/RegisteredInstance.h"

namespace game {

IBuildingWindowHost* IBuildingWindowHost::Instance() { return RegisteredInstance<IBuildingWindowHost>::Get(); }

void IBuildingWindowHost::Register(IBuildingWindowHost& host) { RegisteredInstance<IBuildingWindowHost>::Register(host); }

void IBuildingWindowHost::Unregister(IBuildingWindowHost& host) {
    RegisteredInstance<IBuildingWindowHost>::Unregister(host);
}

}  // namespace game

/*
 * Puts the effect components into the registry it is handed, each under a string equal to its
 * class name.
 */
#include "engine/effects/EffectsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/effects/Catenary.h"
#include "engine/effects/PlayerFadeObjects.h"

namespace engine {

void RegisterEffectsComponents(ComponentRegistry& registry) {
    registry.Register<PlayerFadeObjects>("PlayerFadeObjects");
    registry.Register<Catenary>("Catenary");
}

}  // namespace engine

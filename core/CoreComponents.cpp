/*
 * Registers two component types with the passed registry, each under a string equal to its class
 * name.
 */
#include "core/CoreComponents.h"

#include "core/ObjectPool.h"
#include "core/TimeScaleManager.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<TimeScaleManager>("TimeScaleManager");
    registry.Register<ObjectPool>("ObjectPool");
}

}  // namespace game

#pragma once
// Registers the components designers place for effects: occluder fading and sagging wires.

namespace engine {

class ComponentRegistry;

void RegisterEffectsComponents(ComponentRegistry& registry);

}  // namespace engine

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Makes TimeScaleManager and ObjectPool nameable in content.
void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game

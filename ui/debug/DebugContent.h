#pragma once
// Registers the developer tools' components (the overlay, its frame graph, the cheat menu).

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

void RegisterDebugComponents(engine::ComponentRegistry& registry);

}  // namespace game
